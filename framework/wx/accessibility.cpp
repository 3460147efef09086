#include "framework/wx/accessibility.h"

#include <gtk/gtk.h>

#include <vector>

namespace n640 {
namespace {

void CollectFocusable(GtkWidget* widget, std::vector<GtkWidget*>& found) {
    if (gtk_widget_get_can_focus(widget)) {
        found.push_back(widget);
    }
    if (GTK_IS_CONTAINER(widget)) {
        // forall: internal children too (a combo box's entry and button).
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                CollectFocusable(child, *static_cast<std::vector<GtkWidget*>*>(data));
            },
            &found);
    }
}

// The widget itself and its focusable parts.
std::vector<AtkObject*> AccessiblesOf(const wxWindow& window) {
    std::vector<AtkObject*> result;
    GtkWidget* handle = window.GetHandle();
    if (handle == nullptr) {
        return result;
    }
    std::vector<GtkWidget*> widgets;
    CollectFocusable(handle, widgets);
    if (widgets.empty() || widgets.front() != handle) {
        widgets.insert(widgets.begin(), handle);
    }
    for (GtkWidget* widget : widgets) {
        if (AtkObject* accessible = gtk_widget_get_accessible(widget)) {
            result.push_back(accessible);
        }
    }
    return result;
}

AtkObject* AccessibleOf(const wxWindow& window) {
    GtkWidget* handle = window.GetHandle();
    return handle != nullptr ? gtk_widget_get_accessible(handle) : nullptr;
}

}  // namespace

void SetAccessibleName(wxWindow& window, const wxString& name) {
    const wxScopedCharBuffer utf8 = name.utf8_str();
    for (AtkObject* accessible : AccessiblesOf(window)) {
        const gchar* current = atk_object_get_name(accessible);
        if (current == nullptr || g_strcmp0(current, utf8.data()) != 0) {
            atk_object_set_name(accessible, utf8.data());
        }
    }
}

wxString GetAccessibleName(const wxWindow& window) {
    AtkObject* accessible = AccessibleOf(window);
    const gchar* name = accessible != nullptr ? atk_object_get_name(accessible) : nullptr;
    return name != nullptr ? wxString::FromUTF8(name) : wxString();
}

void SetAccessibleRole(wxWindow& window, AccessibleRole role) {
    AtkObject* accessible = AccessibleOf(window);
    if (accessible == nullptr) {
        return;
    }
    AtkRole atkRole = ATK_ROLE_LABEL;
    switch (role) {
        case AccessibleRole::Label:
            atkRole = ATK_ROLE_LABEL;
            break;
        case AccessibleRole::Image:
            atkRole = ATK_ROLE_IMAGE;
            break;
        case AccessibleRole::Filler:
            atkRole = ATK_ROLE_FILLER;
            break;
    }
    if (atk_object_get_role(accessible) != atkRole) {
        atk_object_set_role(accessible, atkRole);
    }
}

void LinkAccessibleLabel(wxWindow& field, wxWindow& label) {
    AtkObject* labelAccessible = AccessibleOf(label);
    if (labelAccessible == nullptr) {
        return;
    }
    for (AtkObject* accessible : AccessiblesOf(field)) {
        // Adding a relation that is there already is a no-op in ATK.
        atk_object_add_relationship(accessible, ATK_RELATION_LABELLED_BY, labelAccessible);
        atk_object_add_relationship(labelAccessible, ATK_RELATION_LABEL_FOR, accessible);
    }
}

}  // namespace n640
