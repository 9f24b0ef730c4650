/*
 * Gives line edits an input mask written in the program's syntax, and builds a date-time edit on
 * top. A mask is translated to Qt's syntax when it is set, while the original is kept, because the
 * date-time edit compares its text with the empty form of that mask. The date-time edit derives
 * its mask from its mode and the current format settings, remembers the element's text each time
 * it is shown, and hands that text over along with what was typed.
 */
#include "display/controls/zemBoldMaskEdits.h"

#include "display/controls/zemQtSupport.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon {

namespace {

// The program's mask characters and Qt's.
char QtMaskChar(char c) {
    // The digits 0 and 9 trade places: in Qt 9 is a required digit and 0 an optional one, so
    // "99/99/9999" becomes "00/00/0000".
    switch (c) {
        case '0': return '9';
        case '9': return '0';
        case 'L': return 'A';
        case 'l': return 'a';
        case 'A': return 'N';
        case 'a': return 'n';
        case 'C': return 'X';
        case 'c': return 'x';
        case '#': return '#';
        default: return '\0';
    }
}

// Characters with a meaning in Qt masks, written with a backslash when meant literally.
bool IsQtMaskMeta(char c) { return std::string_view("AaNnXx90Dd#HhBb><![]{}\\").find(c) != std::string_view::npos; }

}  // namespace

QString ToQtInputMask(std::string_view mask) {
    if (mask.empty()) return QString();
    const std::string_view layout = mask.substr(0, mask.find(';'));
    std::string blank = "_";
    const std::size_t lastSemicolon = mask.rfind(';');
    // The blank character is read only after a second semicolon: "99/99/9999;1;_" gives
    // "00/00/0000;_". With fewer fields, or an empty last one, it stays an underscore.
    if (lastSemicolon != std::string_view::npos && mask.find(';') != lastSemicolon && lastSemicolon + 1 < mask.size())
        blank = std::string(1, mask[lastSemicolon + 1]);
    std::string qt;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const char c = layout[i];
        if (c == '\\' && i + 1 < layout.size()) {
            const char literal = layout[++i];
            if (IsQtMaskMeta(literal)) qt += '\\';
            qt += literal;
        } else if (const char mapped = QtMaskChar(c)) {
            qt += mapped;
        } else if (c == '<' || c == '>') {
            // The pair "<>" ends case conversion, which Qt writes as "!"; a single < or > means
            // the same in both syntaxes.
            const bool both = c == '<' && i + 1 < layout.size() && layout[i + 1] == '>';
            qt += both ? '!' : c;
            if (both) ++i;
        } else if (c == '!') {
            // Leading blanks: Qt has no such mode.
        } else {
            // An underscore in the layout stands for a space. Other characters are literals and
            // may need escaping for Qt: "99h99" becomes "00\h00", since a bare h would be a
            // hexadecimal position.
            const char literal = c == '_' ? ' ' : c;
            if (IsQtMaskMeta(literal)) qt += '\\';
            qt += literal;
        }
    }
    return ToQString(qt + ";" + blank);
}

std::string CanonicalEditText(const QLineEdit& edit) {
    // With a mask, text() leaves out the blanks, so an empty date would read "//" instead of
    // "__/__/____".
    return ToStdString(edit.inputMask().isEmpty() ? edit.text() : edit.displayText());
}

// ---- masked edit ----

TBoldCustomMaskEdit::TBoldCustomMaskEdit(QWidget* parent) : TLocalizerBoldCustomEdit(parent) {}

void TBoldCustomMaskEdit::SetEditMask(std::string mask) {
    mask_ = std::move(mask);
    ApplyInputMask(ToQtInputMask(mask_));
}

// ---- date-time edit ----

TBoldMaskEditDateTime::TBoldMaskEditDateTime(QWidget* parent) : TBoldCustomMaskEdit(parent) { RebuildMask(); }

void TBoldMaskEditDateTime::SetSaisieDate(bool value) {
    mode_.SaisieDate = value;
    RebuildMask();
}

void TBoldMaskEditDateTime::SetSaisieHeure(bool value) {
    mode_.SaisieHeure = value;
    RebuildMask();
}

void TBoldMaskEditDateTime::SetNoMask(bool value) {
    mode_.NoMask = value;
    RebuildMask();
}

// The format settings are read at this moment; a later change of them reaches the mask only when
// one of the setters that call this runs again.
void TBoldMaskEditDateTime::RebuildMask() { SetEditMask(DateTimeEditMask(mode_, CurrentZemFormatSettings())); }

QString TBoldMaskEditDateTime::ElementText() {
    // Kept for HandedText, so this call does more than read: it sets the element text the next
    // entry is worked out against.
    lastElementText_ = Follower().Text();
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return ToQString(DateTimeEditDisplay(mode_, DateTimeOfElementText(lastElementText_, settings), settings));
}

std::string TBoldMaskEditDateTime::HandedText(bool& erreur) const {
    const TDateTimeEntry entry = DateTimeEditEntry(mode_, GetTexte(), lastElementText_, CurrentZemFormatSettings());
    erreur = entry.Erreur;
    return entry.Text;
}

bool TBoldMaskEditDateTime::IsEmpty() const {
    const std::string text = GetTexte();
    // The second test serves an edit without a mask, where an empty text or one of spaces only
    // also counts as empty.
    return text == EmptyMaskText(EditMask()) || text.find_first_not_of(' ') == std::string::npos;
}

bool TBoldMaskEditDateTime::MayLeave(QString& message) const {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    const std::string text = GetTexte();
    TDateTime value = 0;
    if (IsEmpty() || TryStrToDateTimeZem(text, settings, value)) return true;
    if (!TryStrToTimeZem(text, settings, value))
        message = ToQString("'" + text + "' n'est pas une heure correcte");
    return false;
}

void TBoldMaskEditDateTime::WritePending(const std::string& text) {
    // An emptied edit empties the element: null when it may be, else 0.
    if (IsEmpty()) {
        // IsEmpty looks at the edit itself, so the blank mask characters in text are never
        // written. Without an attribute the element is taken as not nullable and gets "0".
        const TModelAttribute* attribute = Follower().Attribute();
        MutableFollower().WriteText(attribute != nullptr && attribute->Info().IsNullable() ? "" : "0");
        return;
    }
    TLocalizerBoldCustomEdit::WritePending(text);
}

}  // namespace karvelon
