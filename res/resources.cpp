/*
 * Adapts the program's lookup functions for templates, texts and the logo to the framework's
 * resource interface, through one shared, stateless object.
 */
#include "res/resources.h"

#include "res/logo_bitmap.h"
#include "res/string_table.h"
#include "res/template_table.h"

namespace {

class ProgramResourceProvider final : public n640::IResourceProvider {
public:
    const n640::DialogTemplate* FindDialogTemplate(int id) const override {
        // The leading :: is needed; without it the name would find this member and call itself
        // without end.
        return ::FindDialogTemplate(id);
    }
    std::optional<n640::Bitmap> LoadBitmap(int id) const override {
        if (id == IDB_LOGO) {
            return BuildLogoBitmap();
        }
        return std::nullopt;
    }
    std::optional<std::string> LoadText(int id) const override {
        // Asked first because LoadString throws for an unknown number, while this interface
        // answers with nullopt.
        if (!HasString(id)) {
            return std::nullopt;
        }
        return LoadString(id);
    }
};

}  // namespace

const n640::IResourceProvider& ProgramResources() {
    static const ProgramResourceProvider provider;
    return provider;
}
