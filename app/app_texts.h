#pragma once
// Fixed texts of the application that are not in the string table, as CP932 bytes.

#include <string>

// "N640設定": the title of the application's message boxes and the sheet's caption.
const std::string& AppTitleText();
// "N640設定のヘルプファイルが見つかりません。\r\n", followed by the path at start-up.
const std::string& HelpFileMissingText();
