/*
 * Gives wxWidgets windows on GTK the names, roles and relations that screen readers read through
 * ATK, and passes a tab chosen by an assistive tool on to the program. The path runs from the
 * wxWindow to its GtkWidget and on to that widget's AtkObject; without one, nothing is set. Names
 * and label links also reach the focusable widgets inside a window, while roles and groups go to
 * its outer widget alone. Routed tab selections share one static map keyed by widget, so a window
 * must be unrouted while it still has that handle.
 */
#include "framework/wx/accessibility.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace n640 {
namespace {

// Walks depth first and adds a widget before its children, so a focusable root is the first entry.
// AccessiblesOf relies on that order.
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
    // Puts the outer widget in exactly once, at the front. A container that takes no focus itself
    // but holds an entry and a button gives three widgets: container, entry, button.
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

// Notebooks whose accessible selection goes to the program, and the toolkit's own selection
// for the others of the same class.
std::map<GtkWidget*, std::function<void(int)>>& RoutedSelections() {
    static std::map<GtkWidget*, std::function<void(int)>> routed;
    return routed;
}
// Stays null until the first notebook is routed.
gboolean (*g_toolkitAddSelection)(AtkSelection*, gint) = nullptr;

// Once installed, this runs for every widget whose accessible shares the changed interface, so it
// looks up the widget to tell routed notebooks from the rest.
gboolean AddSelectionThroughProgram(AtkSelection* selection, gint index) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(selection));
    const auto found = RoutedSelections().find(widget);
    if (found == RoutedSelections().end()) {
        return g_toolkitAddSelection != nullptr ? g_toolkitAddSelection(selection, index) : FALSE;
    }
    // The handler runs in place from the map, so it must not unroute its own window during the
    // call.
    found->second(index);
    return TRUE;
}

}  // namespace

void RouteAccessibleSelection(wxWindow& tabs, std::function<void(int index)> choose) {
    AtkObject* accessible = AccessibleOf(tabs);
    if (accessible == nullptr || !ATK_IS_SELECTION(accessible)) {
        return;
    }
    // The selection interface belongs to the accessible's class: take it over once.
    auto* selection = static_cast<AtkSelectionIface*>(
        g_type_interface_peek(G_OBJECT_GET_CLASS(accessible), ATK_TYPE_SELECTION));
    // The comparison keeps a second routed notebook from saving our own function as the toolkit's,
    // which would make the fallback call itself without end.
    if (selection != nullptr && selection->add_selection != AddSelectionThroughProgram) {
        g_toolkitAddSelection = selection->add_selection;
        selection->add_selection = AddSelectionThroughProgram;
    }
    // Routing the same window again replaces its handler.
    RoutedSelections()[tabs.GetHandle()] = std::move(choose);
}

void UnrouteAccessibleSelection(wxWindow& tabs) {
    // The class keeps the replaced function; without an entry, this widget falls back to the
    // toolkit's selection.
    RoutedSelections().erase(tabs.GetHandle());
}

void SetAccessibleName(wxWindow& window, const wxString& name) {
    const wxScopedCharBuffer utf8 = name.utf8_str();
    for (AtkObject* accessible : AccessiblesOf(window)) {
        const gchar* current = atk_object_get_name(accessible);
        // Setting a name notifies listeners, so an unchanged one is left alone.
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
        case AccessibleRole::RadioButton:
            atkRole = ATK_ROLE_RADIO_BUTTON;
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
        // ATK does not add the reverse relation itself, so both directions are set.
        atk_object_add_relationship(labelAccessible, ATK_RELATION_LABEL_FOR, accessible);
    }
}

void LinkAccessibleGroup(const std::vector<wxWindow*>& members) {
    std::vector<AtkObject*> accessibles;
    for (const wxWindow* member : members) {
        if (AtkObject* accessible = AccessibleOf(*member)) {
            accessibles.push_back(accessible);
        }
    }
    // Every member is linked to the whole group, itself included: three radio buttons make nine
    // calls.
    for (AtkObject* accessible : accessibles) {
        for (AtkObject* member : accessibles) {
            atk_object_add_relationship(accessible, ATK_RELATION_MEMBER_OF, member);
        }
    }
}

void NameAccessibleTabs(wxWindow& tabs, const std::vector<wxString>& texts) {
    AtkObject* accessible = AccessibleOf(tabs);
    if (accessible == nullptr) {
        return;
    }
    // Surplus texts or tabs are ignored: five texts for three tabs name three.
    const auto count = static_cast<gint>(std::min<std::size_t>(
        texts.size(), static_cast<std::size_t>(atk_object_get_n_accessible_children(accessible))));
    for (gint i = 0; i < count; ++i) {
        AtkObject* tab = atk_object_ref_accessible_child(accessible, i);
        if (tab == nullptr) {
            continue;
        }
        const wxScopedCharBuffer utf8 = texts[static_cast<std::size_t>(i)].utf8_str();
        if (g_strcmp0(atk_object_get_name(tab), utf8.data()) != 0) {
            atk_object_set_name(tab, utf8.data());
        }
        // The child came with a reference of its own, which must be released here.
        g_object_unref(tab);
    }
}

}  // namespace n640
