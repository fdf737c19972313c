/*
 * Wraps text in single quotes for a shell: it's becomes 'it'\''s'.
 */
#include "support/ShellQuoted.h"

std::string ShellQuoted(const wxString& text)
{
    std::string quoted = "'";
    for (char c : text.utf8_string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
