#include "framework/wx/next_turn.h"

#include <glib.h>

#include <memory>
#include <utility>

namespace n640 {
namespace {

gboolean RunOnce(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void Forget(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void BeforeNextEvent(std::function<void()> work) {
    // Input arrives at the default priority: a higher one comes first.
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    g_idle_add_full(G_PRIORITY_HIGH, RunOnce, owned.release(), Forget);
}

}  // namespace n640
