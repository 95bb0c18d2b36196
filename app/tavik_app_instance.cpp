// The program's one application object. It lives in the program alone (not
// in the library the tests link), so that a test makes its own.
#include "app/tavik_app.h"

CTavikApp theApp;
