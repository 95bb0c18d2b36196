// Message numbers, notification codes, styles and the structures that travel
// with messages: the Windows values where the program names one, and our own
// for the grid control. Global, with their usual names.
#pragma once

#include "platform/win/wintypes.h"

// ---- Window messages ------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
// These are typed global constants, while the Windows SDK headers define the same names as macros
// and declare some of the same structures. A source file that includes both this header and
// windows.h will not compile, so keep SDK calls in files that do without this one.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
// The reply leaves out the terminating null, while the size passed with WM_GETTEXT counts it. A
// caption of 5 characters therefore needs a buffer of 6, and passing the bare length loses the
// last character.
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// Ends the message loop by making GetMessage return zero. It belongs to the thread's queue and not
// to a window, so a case for it in a window procedure does not run.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
// Numeric order is not arrival order. WM_NCCREATE comes before WM_CREATE, and WM_NCDESTROY comes
// after WM_DESTROY and after the child windows are gone, which makes it the place to release data
// tied to a window handle.
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_GETDLGCODE = 0x0087;
// wParam holds a virtual key (VK_ constants) here and in the key-up and WM_SYSKEY messages, but a
// character code in WM_CHAR and WM_SYSCHAR. The two number spaces overlap, so a handler must not
// share its comparisons between them.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
// For a control, the low word of wParam is its id, the high word its notification code, and lParam
// its window. EN_CHANGE (0x0300) from control 1005 (0x03ED) arrives as 0x030003ED. Menu commands
// have 0 in the high word, the same as BN_CLICKED, so lParam tells them apart.
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
// Messages of the class library.
constexpr UINT WM_SIZEPARENT = 0x0361;
// This block lies below WM_USER, in the span MFC uses for its own messages. The numbers have to
// match those of the framework, because it sends and handles the same ones.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_INITIALUPDATE = 0x0364;
constexpr UINT WM_COMMANDHELP = 0x0365;
constexpr UINT WM_HELPHITTEST = 0x0366;
constexpr UINT WM_EXITHELPMODE = 0x0367;
constexpr UINT WM_RECALCPARENT = 0x0368;
constexpr UINT WM_KICKIDLE = 0x036A;
// From here up to WM_APP a number has meaning only for the window class that receives it. The
// up-down, property sheet and dialog messages below all count from this base and reuse the same
// values.
constexpr UINT WM_USER = 0x0400;
// Start of the range an application may use across its own windows without meeting the numbers of
// a control class. A new private message needs a value from here that differs from those listed
// next.
constexpr UINT WM_APP = 0x8000;

// The program's private messages.
constexpr UINT WM_TAVIK_SETMENUFLAG = 0x0659; // to the main frame: wParam command id, lParam flag
// The private numbers follow no sequence, so check the whole group for a free value before adding
// one. WM_TAVIK_SETMENUFLAG is the one below WM_APP: at 0x0659 it is WM_USER + 601, which has its
// meaning only at the main frame.
constexpr UINT WM_TAVIK_HELPREQUEST = 0x8068; // framework help request, forwarded by sheets to the active page
constexpr UINT WM_TAVIK_FOCUSCOMBO = 0x8014;
constexpr UINT WM_TAVIK_READRADIO = 0x8143;   // posted to the main frame: read the radio on the command-line port
constexpr UINT WM_XCHG_CONNECT = 0x80CD;      // bind a control to a field
constexpr UINT WM_XCHG_CONNECT_RANGE = 0x80D3; // bind an edit with an up-down buddy to a range field
// To a control: give the value typed into it to its owner, as when the focus
// leaves it. Answers VALUE_REFUSED when the owner refused it (the control
// keeps it in sight, after one message), 0 when taken or nothing was pending.
constexpr UINT WM_TAVIK_COMMITVALUE = 0x8402;
// Non-zero on purpose of the protocol: default window handling answers an unknown message with 0,
// so a control that does not implement WM_TAVIK_COMMITVALUE reads as having nothing pending. A
// sender that is about to close or move on must test for this value first.
constexpr LRESULT VALUE_REFUSED = 1;

// ---- Window styles ----------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The upper 16 bits of a style mean the same for every window class; the lower 16 belong to the
// class. That is why the ES_, BS_, SS_ and similar groups below reuse low values such as 0x0002.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits together: WS_BORDER (0x00800000) and WS_DLGFRAME (0x00400000). A plain non-zero test
// with this mask also succeeds for a window that has just a border, so compare the masked value
// with WS_CAPTION itself.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The bit means a caption
// button on a framed window and dialog navigation on a child control, so check which kind of
// window is at hand before testing it.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// The sum of caption 0x00C00000, system menu 0x00080000, sizing border 0x00040000 and the two
// boxes 0x00020000 and 0x00010000. WS_OVERLAPPED adds nothing to it, being zero.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended styles live in a separate word (dwExStyle, GWL_EXSTYLE). Their values overlap the
// ordinary ones: WS_EX_CONTROLPARENT equals WS_TABSTOP, so passing one in the wrong word compiles
// and quietly sets something else.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_RIGHT = 0x00001000;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;

constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_LOCALEDIT = 0x0020;
// Changes the layout of a dialog template as well as its look: the point size and face name follow
// the title just when this bit is set. Code that builds or walks a template must keep the bit and
// those fields in step.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
// The button kinds are numbers from 0 to 11 and not separate bits. Mask with this and compare for
// equality: BS_AUTOCHECKBOX (3) also has the bits of BS_CHECKBOX (2) and BS_DEFPUSHBUTTON (1), so
// a bit test would take one for the other.
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD BS_MULTILINE = 0x2000;
constexpr DWORD BS_NOTIFY = 0x4000;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_ETCHEDHORZ = 0x0010;
// Static kinds are numbers too, here five bits wide, because SS_ETCHEDHORZ (0x0010) lies outside
// the four bits that suffice for buttons. SS_ICON (3) would pass a bit test for SS_RIGHT (2).
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_CENTERIMAGE = 0x0200;
constexpr DWORD SS_SUNKEN = 0x1000;

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so the kind has to be read as the low two bits and compared
// whole. Testing for CBS_DROPDOWN alone also accepts this list, which has no edit field to type
// in.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;
constexpr DWORD CBS_UPPERCASE = 0x2000;
constexpr DWORD CBS_LOWERCASE = 0x4000;

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
// Mixes class bits with window bits: 0x0001 | 0x0002 | 0x00200000 | 0x00800000 gives 0x00A00003.
// Since LBS_SORT is part of it, an added string may land at another index than the last; use the
// index that LB_ADDSTRING returns.
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr DWORD UDS_WRAP = 0x0001;
// Makes the up-down write its position into the buddy's text. The buddy edit then reports
// EN_CHANGE as it does for typing, so a handler that sets the position in answer to EN_CHANGE has
// to guard against calling itself again.
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

constexpr DWORD TCS_MULTILINE = 0x0200;

// ---- Edit control -------------------------------------------------------------
constexpr UINT EM_GETSEL = 0x00B0;
// wParam is the start and lParam the end of the selection, the end not included. 0 and -1 select
// the whole text, and equal values just place the caret.
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// A second name for the same number, so a switch cannot have a case for both.
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Edit codes are multiples of 0x0100 or close to them, which keeps them clear of the small button,
// combo and list box codes sharing the high word of WM_COMMAND.
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_ERRSPACE = 0x0500;
constexpr UINT EN_MAXTEXT = 0x0501;
constexpr UINT EN_HSCROLL = 0x0601;
constexpr UINT EN_VSCROLL = 0x0602;

// ---- Buttons ------------------------------------------------------------------
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;

constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_HILITE = 2;
constexpr UINT BN_UNHILITE = 3;
constexpr UINT BN_DISABLE = 4;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;
// BM_GETSTATE returns this and BST_FOCUS together with the check state in the low two bits. A
// checked button that has the focus gives 1 + 8 = 9, so mask with 3 before comparing with
// BST_CHECKED.
constexpr UINT BST_PUSHED = 4;
constexpr UINT BST_FOCUS = 8;

// ---- Static -------------------------------------------------------------------
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;

// ---- Combo box ----------------------------------------------------------------
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr int CB_OKAY = 0;
// Comes back in place of an index or length, for example from CB_GETCURSEL when nothing is
// selected. Test for it before using the result as an index or a buffer size. CB_ERRSPACE is a
// second failure value, so additions are better tested for being negative.
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;

// Sent when the user changes the selection; CB_SETCURSEL sent by code does not raise it. Code that
// selects an item and relies on the handler's work has to do that work itself.
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;

// ---- List box -----------------------------------------------------------------
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
// Meant for multiple-selection list boxes, as is LB_GETSELITEMS; on a single-selection box it
// answers LB_ERR, where LB_GETCURSEL is the one to use.
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr int LB_OKAY = 0;
constexpr int LB_ERR = -1;

// List box codes do not line up with the combo box ones beyond the first two. Value 4 is
// LBN_SETFOCUS here but CBN_KILLFOCUS there, so a handler must know the kind of control from its
// id before it reads the code.
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SELCANCEL = 3;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;

// ---- Scroll codes -------------------------------------------------------------
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGEDOWN = 3;
// With this code and SB_THUMBTRACK the high word of wParam carries the thumb position, which
// limits it to 16 bits. A longer range needs the position read from the scroll bar itself.
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_ENDSCROLL = 8;

// ---- Common-control notifications -------------------------------------------
struct NMHDR {
    // The three fields open every WM_NOTIFY structure below. A handler receives lParam as a
    // pointer to this header, reads code, and just then casts to the larger type; that works
    // because hdr is the first member in each of them and has to remain so.
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

// Notification codes count down from zero and are cast to unsigned, so -1 is stored as 0xFFFFFFFF
// where UINT has 32 bits. Each control has its own span (-200s sheets, -400s tree, -500s tab,
// -1700s grid); compare with the constants and never with a bare negative number.
constexpr UINT NM_OUTOFMEMORY = static_cast<UINT>(-1);
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RETURN = static_cast<UINT>(-4);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
constexpr UINT NM_RDBLCLK = static_cast<UINT>(-6);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);

// ---- Up-down (spin) control ----------------------------------------------------
constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETACCEL = WM_USER + 107;
constexpr UINT UDM_GETACCEL = WM_USER + 108;
constexpr UINT UDM_SETBASE = WM_USER + 109;
constexpr UINT UDM_GETBASE = WM_USER + 110;
// The older UDM_SETRANGE packs both limits into lParam as 16-bit values, bounded by UD_MINVAL and
// UD_MAXVAL. This form takes them in wParam and lParam at full width, and needs UDM_SETPOS32 and
// UDM_GETPOS32 beside it for positions beyond 32767.
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;
constexpr int UD_MAXVAL = 0x7FFF;
// -32767 and not -32768, so the range is symmetric about zero.
constexpr int UD_MINVAL = -UD_MAXVAL;
// Sent before the position changes, so a non-zero answer stops the step.
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

struct UDACCEL {
    // Seconds the arrow has been held before the step nInc applies. UDM_SETACCEL takes an array of
    // these, in rising order of nSec.
    UINT nSec = 0;
    UINT nInc = 0;
};
struct NMUPDOWN {
    NMHDR hdr;
    // Position before the step; iDelta is the proposed change, negative for a decrease. The new
    // position would be iPos + iDelta, and a handler may alter iDelta to change the step.
    int iPos = 0;
    int iDelta = 0;
};

// ---- Tree control -------------------------------------------------------------
constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEM = TV_FIRST + 0;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETITEM = TV_FIRST + 12;
constexpr UINT TVM_SETITEM = TV_FIRST + 13;
constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;

constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
// Numerically TVE_COLLAPSE | TVE_EXPAND, so test the action for equality and not by bits.
constexpr UINT TVE_TOGGLE = 0x0003;

// Says which TVITEM fields count. A field that is filled in without its bit is ignored on a set,
// and on a get it is left as it was.
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;

constexpr UINT TVC_UNKNOWN = 0;
constexpr UINT TVC_BYMOUSE = 1;
constexpr UINT TVC_BYKEYBOARD = 2;

// These four are markers and not handles of items: the first stands for the parent of the
// top-level items, the others for a place among siblings in hInsertAfter. Going through intptr_t
// extends the sign, giving 0xFFFFFFFFFFFF0000 on 64 bits. A cast to a pointer is no constant
// expression, hence inline const instead of constexpr.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401);
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-406);
constexpr UINT TVN_BEGINDRAG = static_cast<UINT>(-407);
constexpr UINT TVN_BEGINRDRAG = static_cast<UINT>(-408);
// Comes once for each item as it goes, including when the whole tree is destroyed, with the item
// in itemOld. Memory hung on lParam can be released here.
constexpr UINT TVN_DELETEITEM = static_cast<UINT>(-409);
constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    // Picks the bits of state that take effect. To make an item bold, set both to TVIS_BOLD; to
    // undo it, leave stateMask at TVIS_BOLD and set state to 0. With stateMask 0 nothing changes.
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    // Size of the caller's pszText buffer when text is fetched; it has no role when text is set,
    // where the string ends at its null.
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};
struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};
struct NMTREEVIEW {
    NMHDR hdr;
    // The meaning depends on hdr.code: a TVE_ value for the expanding pair, a TVC_ value for the
    // selection pair. The number 2 is thus TVE_EXPAND in one and TVC_BYKEYBOARD in the other.
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
// TVN_KEYDOWN: a key pressed in the tree, before the tree acts on it.
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// ---- Tab control --------------------------------------------------------------
constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEM = TCM_FIRST + 5;
constexpr UINT TCM_SETITEM = TCM_FIRST + 6;
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
// Not the value of TVIF_PARAM, which is 0x0004. Using the tree's flag in a TCITEM would leave
// lParam out without an error.
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};

// ---- Property sheets ----------------------------------------------------------
constexpr UINT PSM_SETCURSEL = WM_USER + 101;
// Sheet messages share numbers with the up-down ones: this and UDM_GETRANGE are both WM_USER +
// 102. Sending one to the wrong window is therefore not ignored but taken as another request.
constexpr UINT PSM_REMOVEPAGE = WM_USER + 102;
constexpr UINT PSM_ADDPAGE = WM_USER + 103;
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr UINT PSM_UNCHANGED = WM_USER + 109;
constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;
constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;
constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;
constexpr UINT PSM_SETFINISHTEXT = WM_USER + 121;
constexpr UINT PSM_INDEXTOHWND = WM_USER + 130;

constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);
constexpr UINT PSN_APPLY = static_cast<UINT>(-202);
constexpr UINT PSN_RESET = static_cast<UINT>(-203);
constexpr UINT PSN_HELP = static_cast<UINT>(-205);
constexpr UINT PSN_WIZBACK = static_cast<UINT>(-206);
constexpr UINT PSN_WIZNEXT = static_cast<UINT>(-207);
constexpr UINT PSN_WIZFINISH = static_cast<UINT>(-208);
constexpr UINT PSN_QUERYCANCEL = static_cast<UINT>(-209);
constexpr LRESULT PSNRET_NOERROR = 0;
// Answers to PSN_APPLY: both non-zero values stop the changes from being applied, and
// PSNRET_INVALID_NOCHANGEPAGE also leaves the current page in front. A dialog procedure hands them
// over through DWL_MSGRESULT.
constexpr LRESULT PSNRET_INVALID = 1;
constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;

constexpr DWORD PSWIZB_BACK = 0x0001;
constexpr DWORD PSWIZB_NEXT = 0x0002;
constexpr DWORD PSWIZB_FINISH = 0x0004;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x0008;

// PSBTN_ values are positions and must not be combined, unlike the PSWIZB_ bits. The two sets look
// alike: PSBTN_FINISH and PSWIZB_NEXT are both 2.
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;

constexpr DWORD PSH_DEFAULT = 0x0000;
constexpr DWORD PSH_PROPTITLE = 0x0001;
constexpr DWORD PSH_WIZARD = 0x0020;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSH_HASHELP = 0x0200;
constexpr DWORD PSH_MODELESS = 0x0400;
constexpr DWORD PSP_DEFAULT = 0x0000;
constexpr DWORD PSP_USETITLE = 0x0008;
constexpr DWORD PSP_HASHELP = 0x0020;

// ---- Dialog manager -----------------------------------------------------------
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// Found in the high word of the DM_GETDEFID answer when the low word holds a real id: default
// button 1 gives 0x534B0001. Without this check a reply of 0 would pass for a button with id 0.
constexpr WORD DC_HASDEFID = 0x534B;
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// ---- Window placement and relations -----------------------------------------
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Same number as SW_SHOWNORMAL, as SW_MAXIMIZE is as SW_SHOWMAXIMIZED. These are whole values for
// one show command and not flags to combine.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// The NO flags switch parts of a placement off, so flags of 0 moves, sizes, restacks and activates
// at once. To have a changed GWL_STYLE take effect on the frame, pass SWP_FRAMECHANGED together
// with NOMOVE, NOSIZE and NOZORDER.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Null is a meaningful value here: a placement with no hwndInsertAfter goes to the top of the
// order unless SWP_NOZORDER is given.
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<std::intptr_t>(1));

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Negative indexes name data that Windows keeps for a window; zero and up are offsets into the
// extra bytes of its class. The GWL_ and GWLP_ names have equal numbers, so it is the function
// called that decides whether a full pointer is read or a 32-bit value.
constexpr int GWL_WNDPROC = -4;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_USERDATA = -21;
// Offset 0 in a dialog's extra bytes. A dialog procedure returns just whether it handled a
// message, so the true answer to a WM_NOTIFY is stored here before it returns TRUE; returning the
// answer directly would lose it.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWLP_MSGRESULT = 0;

constexpr UINT CWP_ALL = 0x0000;
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

// Windows uses the low four bits of wParam in WM_SYSCOMMAND for itself. Mask with 0xFFF0 before
// comparing: 0xF063 is also a close.
constexpr UINT SC_CLOSE = 0xF060;

// ---- Menus and accelerators -----------------------------------------------
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
// The lookup is by command unless this bit is set, because MF_BYCOMMAND is zero. Leaving it out
// makes a position such as 3 be sought as command id 3.
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
// One of several zero flags (MF_ENABLED and MF_STRING too). They cannot be found with a bit test;
// the state is the absence of MF_CHECKED, or of MF_GRAYED and MF_DISABLED.
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
// The menu call then returns the chosen command id, or 0 when the menu was dismissed, so an item
// with id 0 could not be told from no choice.
constexpr UINT TPM_RETURNCMD = 0x0100;

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0;
    // A virtual key if fVirt has FVIRTKEY, otherwise a character code. Ctrl+S is fVirt 0x01 | 0x08
    // = 0x09 with key 0x53, and FSHIFT, FCONTROL and FALT count just along with FVIRTKEY.
    WORD key = 0;
    WORD cmd = 0;
};

// ---- Keys -----------------------------------------------------------------------
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
// As characters these numbers are ordinary signs: 0x2E is a full stop, 0x2D (VK_INSERT) a minus
// and 0x25 (VK_LEFT) a percent sign. Testing a WM_CHAR value against them would swallow typed
// text.
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_MULTIPLY = 0x6A; // the keypad's keys
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
// Windows reports this key by WM_SYSKEYDOWN even without Alt, since it activates the menu bar; a
// handler for WM_KEYDOWN alone misses it.
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F12 = 0x7B;

// ---- Help -----------------------------------------------------------------------
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_CONTEXTMENU = 0x000A;
constexpr UINT HELP_FINDER = 0x000B;
constexpr UINT HELP_WM_HELP = 0x000C;
constexpr UINT HELP_KEY = 0x0101;
constexpr int HELPINFO_WINDOW = 0x0001;
constexpr int HELPINFO_MENUITEM = 0x0002;

struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    // Decides how the next two fields read: a control id and window handle for HELPINFO_WINDOW, a
    // menu item id and menu handle for HELPINFO_MENUITEM.
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;
    HANDLE hItemHandle = nullptr;
    DWORD_PTR dwContextId = 0;
    POINT MousePos;
};
using LPHELPINFO = HELPINFO*;

// ---- Printing (the dialog's flags) --------------------------------------------
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
// All pages has no bit of its own, PD_ALLPAGES being zero. It is the case in which neither this
// nor PD_SELECTION is set.
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
// Asks the dialog for a printer device context, which the caller then owns and must delete.
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// ---- Creation and placement structures -------------------------------------
struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    // Height stands before width and y before x, the reverse of WINDOWPOS. Fill the fields by
    // name, since a positional list would swap them without a compile error.
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// The smallest 32-bit int, a marker and not a coordinate. Arithmetic on x or cx must check for it
// first, as adding a negative offset overflows.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ---- Window class names ------------------------------------------------------
#define WC_EDIT "Edit"
// Class names are plain string literals from macros, so they have no scope and join with adjacent
// literals. Windows finds a class by this text, so one that differs from the registered name makes
// window creation fail.
#define WC_BUTTON "Button"
#define WC_STATIC "Static"
#define WC_COMBOBOX "ComboBox"
#define WC_LISTBOX "ListBox"
#define WC_SCROLLBAR "ScrollBar"
#define UPDOWN_CLASS "msctls_updown32"
#define WC_TREEVIEW "SysTreeView32"
#define WC_TABCONTROL "SysTabControl32"
#define TOOLBARCLASSNAME "ToolbarWindow32"
#define STATUSCLASSNAME "msctls_statusbar32"
#define WC_DIALOG "#32770"
#define WC_MDICLIENT "MDIClient"
// Our own classes: the data grid of the table windows, frames and plain windows.
#define WC_GRID "TavikGrid"
#define WC_FRAME "TavikFrame"
#define WC_GENERIC "TavikWnd"

// ---- Grid control (our own) ------------------------------------------------
// A table of rows and columns of text cells. Cells are changed through the
// grid functions of platform/win/window.h; the grid tells its parent of the
// user's acts with WM_NOTIFY and an NMGRID.
constexpr UINT GRN_SELCHANGED = static_cast<UINT>(-1700); // current cell moved
// This code, GRN_CHAR and GRN_ENDEDIT are questions put to the parent before anything happens. A
// parent that does not handle them answers 0, which allows the act.
constexpr UINT GRN_BEGINEDIT = static_cast<UINT>(-1701);  // answer non-zero to refuse the edit
constexpr UINT GRN_CHAR = static_cast<UINT>(-1702);       // one typed character; non-zero refuses it
constexpr UINT GRN_ENDEDIT = static_cast<UINT>(-1703);    // new text in pszText; non-zero refuses it
constexpr UINT GRN_CELLCHANGED = static_cast<UINT>(-1704); // a cell's text was changed by the user
constexpr UINT GRN_DBLCLK = static_cast<UINT>(-1705);
constexpr UINT GRN_RCLICK = static_cast<UINT>(-1706);
constexpr UINT GRN_MOUSEMOVE = static_cast<UINT>(-1707);
constexpr UINT GRN_ROWSELCHANGED = static_cast<UINT>(-1708); // the set of selected rows changed
constexpr UINT GRN_COLUMNRESIZED = static_cast<UINT>(-1709);

struct NMGRID {
    NMHDR hdr;
    // Check for -1 before using row or column as an index, as clicks on the headers arrive through
    // the same structure as those on cells.
    int row = -1;     // 0-based; -1 for a column header
    int column = -1;  // 0-based; -1 for a row header
    // Null unless the notification fills it, so look at hdr.code before reading the text.
    const char* pszText = nullptr; // GRN_ENDEDIT: the text the user entered
    const char* pszOldText = nullptr;
    // Unsigned and wider than char. Cyrillic letters lie above 0x7F, so convert through unsigned
    // char when comparing: where char is signed, 0xC0 would otherwise become 0xFFFFFFC0 and match
    // nothing.
    UINT ch = 0;      // GRN_CHAR: the cp1251 character
    UINT button = 0;  // mouse buttons (1 left, 2 right)
    // Bits that add up: shift with control gives 3. Test single keys with a mask and compare the
    // whole value when no other key may be down.
    UINT shift = 0;   // 1 shift, 2 control, 4 alt
    POINT pt;
};
