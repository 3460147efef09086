/*
 * Adjusts GTK's own styling and label behaviour for the controls in compact dialogs. One
 * application-wide style sheet is installed per process, and UseRadioLook only tags a check box
 * with the class that the sheet's last two rules select, so the round look appears only once the
 * sheet is in place. LetLabelShrink works on a single box's label and does not depend on the
 * sheet.
 */
#include "framework/wx/compact_style.h"

#include <gtk/gtk.h>
#include <wx/checkbox.h>

namespace n640 {
namespace {

constexpr char kCompactCss[] = R"css(
entry { min-height: 0; padding: 1px 3px; }
button { min-height: 0; min-width: 0; padding: 1px 4px; }
combobox button, combobox entry { min-height: 0; padding-top: 0; padding-bottom: 0; }
combobox box.linked > button.combo { min-height: 0; padding: 0 4px; }
checkbutton, radiobutton { min-height: 0; padding: 0; }
checkbutton check, radiobutton radio { min-width: 12px; min-height: 12px; margin: 0; }
checkbutton label, radiobutton label { margin-left: 4px; }
progressbar trough, progressbar progress { min-height: 12px; }
notebook tab { min-height: 0; padding: 2px 8px; }
notebook header.top tabs { margin: 0; }
scrollbar slider { min-width: 8px; min-height: 8px; }
tooltip label { font-family: "IPAPGothic"; font-size: 9pt; }
checkbutton.n640-radio check { border-radius: 100%; }
checkbutton.n640-radio check:checked {
  -gtk-icon-source: -gtk-recolor(url("resource:///org/gtk/libgtk/theme/Adwaita/assets/bullet-symbolic.svg"));
}
)css";

}  // namespace

bool InstallCompactStyle() {
    // Becomes true only after a successful load, so a call that came before there was a screen can
    // be repeated.
    static bool installed = false;
    if (installed) {
        return true;
    }
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr) {
        return false;
    }
    GtkCssProvider* provider = gtk_css_provider_new();
    // A length of -1 means the text ends at its terminating NUL.
    const gboolean loaded = gtk_css_provider_load_from_data(provider, kCompactCss, -1, nullptr);
    if (loaded) {
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        installed = true;
    }
    // The screen keeps its own reference to an added provider; this drops ours, on the failure
    // path too.
    g_object_unref(provider);
    return installed;
}

void LetLabelShrink(wxCheckBox& box) {
    GtkWidget* handle = box.GetHandle();
    if (!GTK_IS_BIN(handle)) {
        return;
    }
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(handle));
    if (label == nullptr || !GTK_IS_LABEL(label)) {
        return;
    }
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    // A box without text is its indicator alone: the label and its gap are hidden, so that
    // the smallest rectangles (10 x 10 units) hold it.
    gtk_widget_set_no_show_all(label, TRUE);
    // The leading + turns the lambda into a plain function pointer, which G_CALLBACK needs for its
    // cast.
    const auto showWhenText = +[](GtkWidget* widget, GParamSpec*, gpointer) {
        const gchar* text = gtk_label_get_text(GTK_LABEL(widget));
        gtk_widget_set_visible(widget, text != nullptr && text[0] != '\0');
    };
    // The signal reports later changes only, so the label's present text is handled by hand once.
    showWhenText(label, nullptr, nullptr);
    g_signal_connect(label, "notify::label", G_CALLBACK(showWhenText), nullptr);
}

void UseRadioLook(wxCheckBox& box) {
    gtk_style_context_add_class(gtk_widget_get_style_context(box.GetHandle()), "n640-radio");
}

}  // namespace n640
