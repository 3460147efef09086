#pragma once
// Named constants of the framework under their classic names: message-box styles and
// results, command ids, messages, keys, notification codes, control styles, property-sheet
// flags and tooltip delays. The values are this framework's own, except where the program's
// behaviour names a number (OK = 1, Cancel = 2, the sheet header flags 0x80 and 0x200, the
// mouse messages 0x200-0x202, the sheet's help notification -205).

#include "framework/dialog_resource.h"
#include "framework/win_types.h"

// ---- Message boxes: style = one button set | one icon | one default button.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONHAND = MB_ICONERROR;
inline constexpr UINT MB_ICONSTOP = MB_ICONERROR;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;

// ---- Dialog results and standard command / button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDHELP = 9;
inline constexpr int ID_APPLY_NOW =
    0x3021;  // the sheet's Apply button (absent with PSH_NOAPPLYNOW)
inline constexpr int IDC_STATIC = n640::kNoControlId;

// ---- Messages (MSG::message, PostMessage).
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_USER = 0x0400;

// ---- Virtual keys (wParam of WM_KEYDOWN).
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_F1 = 0x70;

// ---- Control notification codes (BindCommand). Distinct values for every kind.
inline constexpr UINT BN_CLICKED = 0x0001;
inline constexpr UINT STN_CLICKED = 0x0002;
inline constexpr UINT EN_CHANGE = 0x0010;  // edit text changed (typing, or set to a new value)
inline constexpr UINT EN_UPDATE = 0x0011;  // edit text is about to be shown changed (typing)
inline constexpr UINT CBN_SELCHANGE = 0x0020;
inline constexpr UINT CBN_DROPDOWN = 0x0021;
inline constexpr UINT CBN_CLOSEUP = 0x0022;
inline constexpr UINT CBN_EDITCHANGE = 0x0023;  // typed into the edit part (after display)
inline constexpr UINT CBN_EDITUPDATE = 0x0024;  // typed into the edit part (before display)
inline constexpr UINT LBN_SELCHANGE = 0x0030;
inline constexpr UINT CLBN_CHKCHANGE = 0x0031;  // check list: the user toggled an item's check
inline constexpr UINT IPN_FIELDCHANGED = 0x0040;

// ---- Control styles: aliases of n640::style.
inline constexpr DWORD WS_GROUP = n640::style::Group;
inline constexpr DWORD WS_TABSTOP = n640::style::TabStop;
inline constexpr DWORD WS_DISABLED = n640::style::Disabled;
inline constexpr DWORD WS_VSCROLL = n640::style::VScroll;
inline constexpr DWORD WS_HSCROLL = n640::style::HScroll;
inline constexpr DWORD WS_BORDER = n640::style::Border;
inline constexpr DWORD ES_READONLY = n640::style::ReadOnly;
inline constexpr DWORD ES_PASSWORD = n640::style::Password;
inline constexpr DWORD ES_NUMBER = n640::style::Number;
inline constexpr DWORD ES_AUTOHSCROLL = n640::style::AutoHScroll;
inline constexpr DWORD ES_AUTOVSCROLL = n640::style::AutoVScroll;
inline constexpr DWORD ES_MULTILINE = n640::style::Multiline;
inline constexpr DWORD ES_CENTER = n640::style::CenterText;
inline constexpr DWORD ES_RIGHT = n640::style::RightText;
inline constexpr DWORD ES_WANTRETURN = n640::style::WantReturn;
inline constexpr DWORD SS_NOTIFY = n640::style::Notify;
inline constexpr DWORD SS_CENTER = n640::style::CenterText;
inline constexpr DWORD SS_RIGHT = n640::style::RightText;
inline constexpr DWORD BS_DEFPUSHBUTTON = n640::style::DefaultButton;
inline constexpr DWORD CBS_SORT = n640::style::Sort;
inline constexpr DWORD CBS_AUTOHSCROLL = n640::style::AutoHScroll;

// ---- ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNORMAL = 1;

// ---- Button check states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

// ---- List results.
inline constexpr int CB_ERR = -1;
inline constexpr int CB_ERRSPACE = -2;
inline constexpr int LB_ERR = -1;
inline constexpr int LB_ERRSPACE = -2;

// ---- Property sheet.
inline constexpr DWORD PSH_DEFAULT = 0x0000;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
inline constexpr DWORD PSH_HASHELP = 0x0200;
inline constexpr UINT PSN_FIRST = static_cast<UINT>(-200);
inline constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
inline constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
inline constexpr UINT PSN_APPLY = PSN_FIRST - 2;
inline constexpr UINT PSN_RESET = PSN_FIRST - 3;
inline constexpr UINT PSN_HELP = PSN_FIRST - 5;  // -205
inline constexpr UINT PSN_QUERYCANCEL = PSN_FIRST - 9;
inline constexpr int PSBTN_OK = 1;
inline constexpr int PSBTN_CANCEL = 2;
inline constexpr int PSBTN_HELP = 3;

// ---- Tooltip delays (CToolTipCtrl::SetDelayTime).
inline constexpr DWORD TTDT_AUTOMATIC = 0;
inline constexpr DWORD TTDT_RESHOW = 1;
inline constexpr DWORD TTDT_AUTOPOP = 2;
inline constexpr DWORD TTDT_INITIAL = 3;

// ---- Raster operations and font constants used by the drawing classes.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD WHITENESS = 0x00FF0062;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SHIFTJIS_CHARSET = 128;
inline constexpr int DRAFT_QUALITY = 1;
inline constexpr int DEFAULT_PITCH = 0;
inline constexpr int COLORONCOLOR = 3;

// ---- Help commands (CWinApp::HtmlHelp).
inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_DISPLAY_TOC = 0x0001;
