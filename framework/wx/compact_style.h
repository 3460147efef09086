#pragma once
// A compact look for the desktop theme. GTK's minimum sizes are larger than the rectangles
// of the dialog templates (a combo box stays 34 px tall where 12 dialog units are 20 px), so
// a style sheet lowers minimum heights and padding for the controls the dialogs use. Tooltips
// show in the dialog font (the window view wraps them with WrapToWidth at the window's tooltip
// width).

class wxCheckBox;
class wxWindow;

namespace n640 {

// Installs the style sheet for the default screen. Call after the toolkit is initialised;
// later calls do nothing. Returns false when there is no screen or the sheet was refused.
bool InstallCompactStyle();

// Makes a check box look like a radio button (round indicator, dot when checked). Radio
// buttons are check boxes underneath because GTK cannot uncheck a single radio button, and
// the program sets every button of a pair itself.
void UseRadioLook(wxCheckBox& box);

// Lets the label of a check box (or radio button) shrink below its text: cut with an ellipsis
// where the rectangle is narrower than the text, and hidden with its gap while the text is
// empty. GTK otherwise takes the whole text and the gap as the box's minimum width and, given
// a narrower rectangle, logs a critical message at each layout.
void LetLabelShrink(wxCheckBox& box);

}  // namespace n640
