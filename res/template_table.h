#pragma once
// Every dialog template of the program, found by its number: one table
// (res/template_table.cpp) with a row per template unit (res/<dialog>_template.cpp). Each
// template is converted to its runtime form once, on first lookup.

namespace n640 {
struct DialogTemplate;
}

// The template with number `id`, or null when the program has none. Thread-safe; the
// template lives until the program ends. Throws std::logic_error for a template with a text
// CP932 cannot hold (a fault of the template), and looks again on the next call.
const n640::DialogTemplate* FindDialogTemplate(int id);
