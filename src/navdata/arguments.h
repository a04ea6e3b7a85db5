// The command line of a console tool as the file functions take it.
#pragma once

#include <string>

namespace volmira {

// On Windows the C runtime hands the arguments over in the ANSI code page, in which a character
// that the code page does not have becomes "?" or a letter that looks like it ("Ω" becomes "O"),
// so that a file name would quietly name another file, or none. This gives the first argument
// after the program's name that holds such a character, each of those written as <U+XXXX>
// ("FLPN\<U+822A>.VRT"); empty when there is none, and always elsewhere (arguments are bytes).
std::string ArgumentOutsideCodePage();

}  // namespace volmira
