#pragma once

#include <string>

/// A folder for LOCPATH holding the locale de_DE.UTF-8, made once a run with
/// localedef, so that German sessions can be tested without root or an
/// installed locale; empty when localedef failed.
const std::string& GermanLocalePath();

/// For the rest of the scope the process runs under that locale (LC_ALL and
/// the C library's locale), as a session whose LANG names it; the C.UTF-8
/// locale the tests run under comes back at the end.
class SessionLocale
{
public:
    explicit SessionLocale(const char* name);
    ~SessionLocale();
    /// False when the C library refused the locale.
    bool Active() const { return m_active; }

private:
    bool m_active = false;
};
