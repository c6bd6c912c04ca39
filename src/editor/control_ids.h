#pragma once

// Identifiers of the menu commands, buttons and controls of the main window. The editor names
// the controls it enables and fills by them.
namespace editor::ids {

// Menu MENU_1
constexpr int CM_EXIT = 100;
constexpr int CM_CONFIGURE = 101;
constexpr int CM_HELP_CONTENTS = 102;
constexpr int CM_ABOUT = 104;
// The Edit menu, and the File menu's restore
constexpr int CM_UNDO = 105;
constexpr int CM_REDO = 106;
constexpr int CM_FIND = 107;
constexpr int CM_FIND_NEXT = 108;
constexpr int CM_RESTORE_BACKUP = 109;
constexpr int CM_RECENT_1 = 191;  // 191 to 194: the four recent paths
constexpr int CM_RECENT_4 = 194;

// Bitmap buttons
constexpr int IDB_EXIT = 201;
constexpr int IDB_CONFIGURE = 202;
constexpr int IDB_HELP = 203;
constexpr int IDB_DRIVE_RESET = 204;
constexpr int IDB_DIR_REFRESH = 205;
constexpr int IDB_FILE_REFRESH = 206;
constexpr int IDB_FILE_HELP = 207;
constexpr int IDB_SECTION_HELP = 208;
constexpr int IDB_SECTION_DELETE = 209;
constexpr int IDB_SECTION_NEW = 210;
constexpr int IDB_KEY_DELETE = 211;
constexpr int IDB_KEY_NEW = 212;
constexpr int IDB_PASTE = 213;
constexpr int IDB_RESTORE = 214;
constexpr int IDB_SAVE = 215;

// Static texts, drop-down lists and the edit control
constexpr int IDC_PATH = 301;
constexpr int IDC_ORIGINAL = 302;
constexpr int IDC_DRIVES = 401;
constexpr int IDC_DIRS = 402;
constexpr int IDC_FILES = 403;
constexpr int IDC_SECTIONS = 404;
constexpr int IDC_KEYS = 405;
constexpr int IDC_NEWVALUE = 501;

// Notification code of a list whose selection the user changed.
constexpr int LIST_SELECTION_CHANGED = 1;

}  // namespace editor::ids
