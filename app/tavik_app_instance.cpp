// The program's one application object. It lives in the program alone (not
// in the library the tests link), so that a test makes its own.
//
// It is made before main and never destroyed: ExitInstance has cleaned up
// by then, and the tables of windows, menus and resources that its
// templates would reach in their destructors are gone once the program's
// static objects are being destroyed.
#include "app/tavik_app.h"

CTavikApp& theApp = *new CTavikApp;
