/*
 * Checks that the program's texts follow the session's language while its numbers and saved bytes
 * do not. InSession switches the locale and then the catalogues for one scope, and a Session built
 * inside that scope shows its menus, titles and prompts in that language. DialogReader takes the
 * place of the test prompts to read the texts of the GTK file dialog, and SESSIONS holds the
 * expected wording. The installed translations are global to the process, so each test clears them
 * when it is through.
 */
#include "Fixtures.h"
#include "Session.h"

#include "app/SessionLanguage.h"
#include "canvas/ImageCanvas.h"
#include "formats/ImageFile.h"
#include "support/FileBytes.h"
#include "support/SessionLocale.h"

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/textfile.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#include <gtk/gtk.h>

#include <clocale>
#include <map>
#include <set>

namespace {

/// The program as it starts in a session of that locale: the C library's
/// locale, the toolkit's and the program's catalogues, as EditorApp sets them.
class InSession
{
public:
    // m_locale is built before this body runs, so the locale is already switched when
    // UseSessionLanguage looks for catalogues.
    explicit InSession(const char* locale) : m_locale(locale)
    {
        UseSessionLanguage(PIXWELL_BUILD_DIR "/pixwell");
    }
    ~InSession()
    {
        // Set deletes the translations installed before, and null leaves none, so later code sees
        // the untranslated source strings. This runs before m_locale is destroyed.
        wxTranslations::Set(nullptr);
    }
    bool Active() const { return m_locale.Active(); }

private:
    SessionLocale m_locale;
};

// Walks the widget tree depth first. The empty string stands for "not found yet", so the first
// label with a text wins; gtk_container_forall cannot stop early, and the labels it visits
// afterwards change nothing. The text is the raw one, with the underscore that marks the mnemonic.
void FindLabel(GtkWidget* widget, gpointer found)
{
    if (GTK_IS_LABEL(widget) && static_cast<wxString*>(found)->empty())
        *static_cast<wxString*>(found) = wxString::FromUTF8(gtk_label_get_label(GTK_LABEL(widget)));
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), FindLabel, found);
}

/// The text the GTK dialog's button for a response shows: the toolkit gives
/// GTK stock buttons, whose label GTK translates itself.
wxString ButtonText(GtkWidget* dialog, int response)
{
    wxString text;
    // If the dialog has no button for the response, the widget is null, both type checks in
    // FindLabel reject it and the text stays empty.
    FindLabel(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response), &text);
    return text;
}

/// Notes the title and GTK's own button labels of the file dialog, then cancels it.
class DialogReader : public ScriptedPrompts
{
public:
    // The texts are read from the live GTK dialog before the base class gives its scripted answer.
    int ChooseFile(wxFileDialog& dialog, wxString& path) override
    {
        title = wxString::FromUTF8(gtk_window_get_title(GTK_WINDOW(dialog.GetHandle())));
        cancel = ButtonText(dialog.GetHandle(), GTK_RESPONSE_CANCEL);
        accept = ButtonText(dialog.GetHandle(), GTK_RESPONSE_ACCEPT);
        return ScriptedPrompts::ChooseFile(dialog, path);
    }

    wxString title;
    wxString cancel;
    wxString accept;
};

// One locale and the texts expected in it. They stay char pointers here and become wxStrings at
// the comparison, when that locale is active.
struct SessionCase
{
    const char* locale;
    std::vector<const char*> menuBar;
    std::vector<const char*> fileMenu;
    const char* untitled;
    const char* question;
    const char* openTitle;
    const char* cancelButton;
    const char* openButton;
};

// An ampersand marks the mnemonic and a tab starts the accelerator, which is the same in both
// rows. The two button texts come from GTK and mark the mnemonic with an underscore instead.
const SessionCase SESSIONS[] = {
    {"C",
     {"&File", "&Help"},
     {"&New\tCtrl-N", "&Resize\tCtrl-R", "&Open...\tCtrl-O", "&Save\tCtrl-S", "Save &As...", "&Close", "Recent &Files",
      "E&xit\tCtrl-W"},
     "Untitled - Pixwell",
     "Document has been modified. Save it?",
     "Open File",
     "_Cancel",
     "_Open"},
    {"de_DE.UTF-8",
     {"&Datei", "&Hilfe"},
     {"&Neu\tCtrl-N", "&Größe ändern\tCtrl-R", "Ö&ffnen...\tCtrl-O", "&Speichern\tCtrl-S", "Speichern &unter...",
      "S&chließen", "&Zuletzt geöffnete Dateien", "&Beenden\tCtrl-W"},
     "Unbenannt - Pixwell",
     "Das Dokument wurde geändert. Speichern?",
     "Datei öffnen",
     "_Abbrechen",
     "Ö_ffnen"},
};

// Separators are left out, so an index into the result is not a position in the menu. The labels
// keep their ampersands and accelerators.
std::vector<wxString> ItemLabels(const wxMenu* menu)
{
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (!item->IsSeparator())
            labels.push_back(item->GetItemLabel());
    }
    return labels;
}

std::vector<wxString> Labels(const std::vector<const char*>& texts)
{
    return std::vector<wxString>(texts.begin(), texts.end());
}

class LanguageTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the German locale.
        ASSERT_FALSE(GermanLocalePath().empty()) << "localedef could not make de_DE.UTF-8";
    }
    void TearDown() override
    {
        // The toolkit's idea of the locale back to the tests' own.
        wxUILocale::UseDefault();
        GuiTest::TearDown();
    }
};

} // namespace

TEST_F(LanguageTest, SessionLocaleSpeaksThroughMenusTitleQuestionAndFileDialog)
{
    for (const SessionCase& expected : SESSIONS)
    {
        SCOPED_TRACE(expected.locale);
        InSession language(expected.locale);
        ASSERT_TRUE(language.Active());
        DialogReader reader;
        // From here on the program's prompts go to reader, a local of this round. The inner block
        // ends the session before the fixture's own prompts are put back, so no session is left
        // with a handler that is gone.
        UserPrompts::Set(&reader);
        {
            Session session;
            MainFrame* frame = session.Frame();
            wxMenuBar* bar = frame->GetMenuBar();
            EXPECT_EQ((std::vector<wxString>{bar->GetMenuLabel(0), bar->GetMenuLabel(1)}), Labels(expected.menuBar));
            EXPECT_EQ(ItemLabels(bar->GetMenu(0)), Labels(expected.fileMenu));
            EXPECT_EQ(frame->GetTitle(), wxString(expected.untitled));

            // An unsaved change makes the open command ask its question before it shows the file
            // dialog.
            frame->GetCanvas()->SetPixel(1, 1, *wxRED);
            // The file dialog is answered with cancel, so nothing is loaded; DialogReader has
            // noted its texts by then.
            reader.files.push_back({wxID_CANCEL, ""});
            {
                DialogScript script;
                // Answering No goes on to the file dialog without saving, so one command shows
                // both the question and the dialog.
                script.Expect(
                    ExpectMessage(expected.question, "Pixwell", wxYES_NO | wxCANCEL | wxICON_EXCLAMATION, wxID_NO));
                session.Command(ID_OPEN);
                Settle();
            }
            EXPECT_EQ(reader.title, wxString(expected.openTitle));
            EXPECT_EQ(reader.cancel, wxString(expected.cancelButton));
            EXPECT_EQ(reader.accept, wxString(expected.openButton));
        }
        UserPrompts::Set(&prompts);
    }
}

// Alt and a letter opens a menu or runs an item: in every language each item
// has one mnemonic, no two in a menu the same, and the accelerators stay.
TEST_F(LanguageTest, EveryLanguageHasMnemonicsWithoutClashesAndKeepsAccelerators)
{
    wxTextFile languages(PIXWELL_SOURCE_DIR "/po/LINGUAS");
    ASSERT_TRUE(languages.Open());
    // Keyed by item id, which does not change with the language as the label does. An item without
    // an accelerator has no tab, and AfterFirst then gives an empty string, which must stay empty
    // in the translations too.
    std::map<int, wxString> accelerators;
    {
        Session english;
        for (const wxMenuItem* item : english.Frame()->GetMenuBar()->GetMenu(0)->GetMenuItems())
            accelerators[item->GetId()] = item->GetItemLabel().AfterFirst('\t');
    }
    // Where the program finds its catalogues; the language is then set outright.
    UseSessionLanguage(PIXWELL_BUILD_DIR "/pixwell");
    for (wxString language = languages.GetFirstLine(); !languages.Eof(); language = languages.GetNextLine())
    {
        SCOPED_TRACE(language);
        auto* translations = new wxTranslations;
        // Set takes ownership of the object and deletes the one from the round before, so there is
        // no delete here. It has to come before the Session, whose menus are built with these
        // translations.
        wxTranslations::Set(translations);
        translations->SetLanguage(language);
        ASSERT_TRUE(translations->AddCatalog("pixwell"));
        Session session;
        wxMenuBar* bar = session.Frame()->GetMenuBar();
        std::vector<wxString> titles;
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            titles.push_back(bar->GetMenuLabel(i));
        // The menu titles form a group of their own, since Alt and a letter chooses among them
        // just as a letter does among the items of an open menu.
        std::vector<std::vector<wxString>> menus = {titles, ItemLabels(bar->GetMenu(0)), ItemLabels(bar->GetMenu(1))};
        // The first File item still being the English source text means that the catalogue was not
        // used.
        EXPECT_NE(menus[1][0], "&New\tCtrl-N") << "not translated";
        for (const auto& menu : menus)
        {
            std::set<wxString> mnemonics;
            for (const wxString& label : menu)
            {
                // The accelerator is cut off first, so that just the visible text is searched for
                // ampersands.
                const wxString text = label.BeforeFirst('\t');
                EXPECT_EQ(text.Freq('&'), 1) << label;
                // Lower case makes "&S" and "&s" clash, as the keyboard does not tell them apart.
                // "S&chließen" gives "c" and "&Speichern" gives "s".
                mnemonics.insert(text.AfterFirst('&').Left(1).Lower());
            }
            // A set drops duplicates, so it is smaller than the menu as soon as two labels share a
            // letter.
            EXPECT_EQ(mnemonics.size(), menu.size()) << "two items share a mnemonic";
        }
        for (const wxMenuItem* item : bar->GetMenu(0)->GetMenuItems())
            EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'), accelerators[item->GetId()]) << item->GetItemLabel();
    }
    wxTranslations::Set(nullptr);
}

// Numbers in the settings, the size prompt and every byte of a save are the
// same in a session whose numbers have a decimal comma.
TEST_F(LanguageTest, SavesSettingsAndSizePromptAreTheSameUnderEveryLocale)
{
    const struct
    {
        const char* extension;
        wxBitmapType type;
    } formats[] = {{"xpm", wxBITMAP_TYPE_XPM}, {"png", wxBITMAP_TYPE_PNG}, {"bmp", wxBITMAP_TYPE_BMP}};
    TempDir dir;
    const wxImage picture = EveryKindOfPixel();
    // The key is the locale followed by the extension, as in "Cpng" and "de_DE.UTF-8png", so the
    // two runs do not overwrite each other.
    std::map<std::string, Bytes> saved;
    std::map<std::string, wxString> settings;
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        SCOPED_TRACE(locale);
        InSession language(locale);
        ASSERT_TRUE(language.Active());
        // Proves that the decimal comma is really in force; without it the two runs would agree
        // and show nothing. The std::string makes this a comparison of text and not of pointers.
        if (std::string(locale) != "C")
        {
            EXPECT_STREQ(localeconv()->decimal_point, ",");
        }
        // The settings are written before the Session is built, so that it starts with them.
        WriteConfig("psz=7\nshowgrid=0\n");
        Session session;
        ImageCanvas* canvas = session.Frame()->GetCanvas();
        {
            wxTestingModalHook hook(__FILE__, __LINE__);
            // The hook answers the size prompt with "32x16". The expectation is a named object
            // because its m_default, the text the prompt offered, is read after the dialog has
            // closed.
            const wxExpectModal<wxTextEntryDialog> prompt("32x16");
            hook.AddExpectation(prompt);
            session.Command(ID_RESIZE);
            Settle();
            // Fails the test if the prompt did not appear, which the hook alone would not report
            // at this point.
            hook.CheckUnmetExpectations();
            EXPECT_EQ(prompt.m_default, "24x24");
        }
        EXPECT_EQ(canvas->GetImage().GetSize(), wxSize(32, 16));
        for (const auto& format : formats)
        {
            SCOPED_TRACE(format.extension);
            const wxString path = dir.Path(wxString("picture.") + format.extension);
            wxImage image = picture.Copy();
            ASSERT_TRUE(ImageFile::Write(image, path, format.type, nullptr));
            saved[std::string(locale) + format.extension] = ReadFile(path);
            EXPECT_FALSE(saved[std::string(locale) + format.extension].empty());
        }
        // The session is ended before its settings are read, so that whatever it stores on closing
        // is part of the comparison.
        session.End();
        settings[locale] = ReadBytes(ConfigPath());
    }
    for (const auto& format : formats)
        EXPECT_EQ(saved[std::string("C") + format.extension], saved[std::string("de_DE.UTF-8") + format.extension])
            << format.extension;
    EXPECT_EQ(settings["C"], settings["de_DE.UTF-8"]);
}
