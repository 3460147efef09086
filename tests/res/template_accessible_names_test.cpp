// Every dialog and page the program ships: each control that shows no text of its own (an
// edit, combo, address, list, or a box or button without text) gets a name a
// screen reader can say, from the label beside it in the template or from the template itself,
// and no two fields of one template share a name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/accessible_names.h"
#include "platform/text_encoding.h"
#include "res/dialog_template.h"

namespace {

TEST(TemplateAccessibleNamesTest, EveryFieldOfEveryTemplateHasAName) {
    int templates = 0;
    for (int id = 1; id < 2000; ++id) {
        const n640::DialogTemplate* tmpl = FindDialogTemplate(id);
        if (tmpl == nullptr) {
            continue;
        }
        ++templates;
        const std::vector<n640::AccessibleLabel> labels = n640::FindAccessibleLabels(*tmpl);
        std::vector<std::string> texts;
        for (const n640::ControlTemplate& control : tmpl->controls) {
            texts.push_back(control.text);
        }
        std::map<std::string, int> named;  // name -> the first control with it
        for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
            const n640::ControlTemplate& control = tmpl->controls[i];
            if (!n640::NeedsLabel(control.kind, control.text)) {
                continue;
            }
            const std::string name = n640::AccessibleNameOf(*tmpl, i, labels[i], texts);
            EXPECT_FALSE(name.empty())
                << "dialog " << id << ", control " << control.id << " (#" << i
                << "): no label to its left or above it; give it one or an accessibleName";
            // Two fields with one name cannot be told apart by ear.
            const auto [first, added] = named.emplace(name, control.id);
            EXPECT_TRUE(name.empty() || added)
                << "dialog " << id << ": controls " << first->second << " and " << control.id
                << " are both called \"" << n640::Cp932ToUtf8(name)
                << "\"; give one an accessibleName";
        }
    }
    EXPECT_GE(templates, 12);  // the start-up dialogs, the error list and the ten pages
}

}  // namespace
