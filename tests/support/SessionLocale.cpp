/*
 * Compiles a German locale into a temporary folder once a run, and switches the process to a named
 * locale through environment variables that setlocale then reads.
 */
#include "support/SessionLocale.h"

#include <clocale>
#include <cstdlib>

namespace {

char s_folder[] = "/tmp/pixwell-locales-XXXXXX";

void RemoveFolder()
{
    std::system((std::string("rm -rf ") + s_folder).c_str());
}

} // namespace

const std::string& GermanLocalePath()
{
    static const std::string path = [] {
        // mkdtemp fills in the name inside s_folder itself, so RemoveFolder is registered only
        // once that names a real folder.
        if (!mkdtemp(s_folder))
            return std::string();
        std::atexit(RemoveFolder);
        const std::string command =
            std::string("localedef -i de_DE -f UTF-8 ") + s_folder + "/de_DE.UTF-8 > /dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? std::string(s_folder) : std::string();
    }();
    return path;
}

SessionLocale::SessionLocale(const char* name)
{
    setenv("LOCPATH", GermanLocalePath().c_str(), 1);
    setenv("LC_ALL", name, 1);
    m_active = std::setlocale(LC_ALL, "") != nullptr;
}

SessionLocale::~SessionLocale()
{
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LOCPATH");
    std::setlocale(LC_ALL, "");
}
