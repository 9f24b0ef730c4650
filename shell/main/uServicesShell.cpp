/*
 * Connects the lower layers to the shell through global setters. The constructor builds one
 * private object holding an implementation of each service and hands out raw pointers to its
 * members; the destructor clears every one of these globals before that object is freed. The
 * display's words, edition and language are not copied but fetched from the vocabulary or the
 * shell at each call. The current control, the debug sink and the link's reference space and
 * folder are given later, through the setters at the end.
 */
#include "shell/main/uServicesShell.h"

#include <QtWidgets/QFileDialog>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemDisplayShell.h"
#include "display/core/zemLocalizer.h"
#include "model/company-control/uControleCourant.h"
#include "model/control/uControlableLink.h"
#include "model/control/uControleServices.h"
#include "model/link/uLienZemBold.h"
#include "shell/core/uEdition.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/main/uLienZemBoldShell.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uTextesShell.h"
#include "shell/texts/uZemLocalizer.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon {

int TEtatApplicationShell::Edition() const { return GetModeApplication(); }

std::string TEtatApplicationShell::LangueExt() const { return GetLocalizerExt(); }

namespace {

// The display's words read from the program's vocabulary at each call.
class TLocalizerAffichage final : public IZemLocalizer {
public:
    explicit TLocalizerAffichage(const TZemLocalizer& vocabulaire) : vocabulaire_(vocabulaire) {}
// Both macros are applied to the vocabulary's own lists of names, so each text or list named there
// gets an override forwarding to the member of the same name. The two functions written out below
// follow the same pattern by hand.
#define KV_TEXTE(Name, Default) \
    std::string Name() const override { return vocabulaire_.Name(); }
#define KV_LISTE(Name) \
    const TZemStringList& Name() const override { return vocabulaire_.Name(); }
    KARVELON_LOCALIZER_TEXTS(KV_TEXTE)
    KARVELON_LOCALIZER_LISTS(KV_LISTE)
#undef KV_TEXTE
#undef KV_LISTE
    std::string Lang_NonSpecifie() const override { return vocabulaire_.Lang_NonSpecifie(); }
    std::string GetSDivers() const override { return vocabulaire_.GetSDivers(); }

private:
    const TZemLocalizer& vocabulaire_;
};

class TDisplayShell final : public IZemDisplayShell {
public:
    int ModeApplication() const override { return GetModeApplication(); }
    std::string LocalizerExt() const override { return GetLocalizerExt(); }
};

}  // namespace

// Takes the parts in pairs, text then patterns. "Cartes|*.c1b;*.ddd" gives "Cartes (*.[cC]1[bB]
// *.[dD][dD][dD])". A last text without patterns is dropped, and an empty filter gives an empty
// string.
QString FiltreQtSansCasse(const std::string& filtre) {
    const QStringList parties = ToQString(filtre).split('|');
    QStringList filtres;
    for (int i = 0; i + 1 < parties.size(); i += 2) {
        QString motifs;
        for (const QChar c : parties[i + 1]) {
            // Qt separates the patterns inside the parentheses by spaces, not by semicolons.
            // Digits, dots, stars and letters without a second case go through unchanged.
            if (c == ';')
                motifs += ' ';
            else if (c.isLetter() && c.toLower() != c.toUpper())
                motifs += QString("[%1%2]").arg(c.toLower(), c.toUpper());
            else
                motifs += c;
        }
        filtres << parties[i] + " (" + motifs + ")";
    }
    // Qt expects ";;" between two filters.
    return filtres.join(";;");
}

namespace {

// Qt's open dialog; the folder current at start stays current. File names keep their case: each
// pattern matches without regard to it.
class TFileChooserQt final : public IZemFileChooser {
public:
    bool ChooseFile(const TzemOpenDialogRequest& request, std::string& fileName) override {
        const QString choisi = QFileDialog::getOpenFileName(nullptr, ToQString(request.Title),
                                                            ToQString(request.InitialDir), FiltreQtSansCasse(request.Filter));
        // An empty name means that the user cancelled: fileName then keeps its former value.
        if (choisi.isEmpty())
            return false;
        fileName = choisi.toStdString();
        return true;
    }
};

}  // namespace

class TServicesShell::TImpl {
public:
    // The localizer keeps a reference to the vocabulary, so the vocabulary must live as long as
    // this object.
    TImpl(const TFormLocalisationConst& textes, const TZemLocalizer& vocabulaire)
        : localizer(vocabulaire), textesControle(textes), textesReference(textes), textesShell(textes), lien(textes) {}

    TZemDialogNotifier notifier;
    TLocalizerAffichage localizer;
    TDisplayShell displayShell;
    TFileChooserQt fileChooser;
    TControleTextesShell textesControle;
    TTextesReferenceShell textesReference;
    TTextesShellCatalogue textesShell;
    TControleShellGlobal controleShell;
    TRecapProfilPays profil;
    TLienZemBoldShellMain lien;
};

// The member object is complete before the body runs, so each address given out below points to a
// finished service. The addresses stay valid when the setters are done because the object sits on
// the heap and is never replaced.
TServicesShell::TServicesShell(const TFormLocalisationConst& textes, const TZemLocalizer& vocabulaire)
    : impl_(std::make_unique<TImpl>(textes, vocabulaire)) {
    SetTextesFormes(&textes);
    SetZemNotifier(&impl_->notifier);
    SetZemVocabulaire(&vocabulaire);
    SetZemLocalizer(&impl_->localizer);
    SetZemDisplayShell(&impl_->displayShell);
    SetZemFileChooser(&impl_->fileChooser);
    SetControleTextes(&impl_->textesControle);
    SetTextesReference(&impl_->textesReference);
    SetTextesShell(&impl_->textesShell);
    SetControleShell(&impl_->controleShell);
    SetRecapProfil(&impl_->profil);
    SetLienZemBoldShell(&impl_->lien);
    InstallLinkZemBold();
}

// Undoes the installation in reverse order. The body runs before the members are destroyed, so no
// global still points into impl_ when it goes. The current control and the debug sink are cleared
// too, as their functions may hold objects of the caller.
TServicesShell::~TServicesShell() {
    SetControlableLinkFactory({});
    SetLienZemBoldShell(nullptr);
    karvelon::SetControleCourant({});
    SetZemDebugSink({});
    SetRecapProfil(nullptr);
    SetControleShell(nullptr);
    SetTextesShell(nullptr);
    SetTextesReference(nullptr);
    SetControleTextes(nullptr);
    SetZemFileChooser(nullptr);
    SetZemDisplayShell(nullptr);
    SetZemLocalizer(nullptr);
    SetZemVocabulaire(nullptr);
    SetZemNotifier(nullptr);
    SetTextesFormes(nullptr);
}

void TServicesShell::SetControleCourant(std::function<TControle*()> getter) {
    // The namespace must be written out: the bare name would find this member function and call it
    // again without end.
    karvelon::SetControleCourant(std::move(getter));
}

void TServicesShell::SetReferenceLien(std::function<TModelSpace*()> reference) {
    impl_->lien.SetReference(std::move(reference));
}

void TServicesShell::SetRepertoireExecutableLien(const std::string& dossier) {
    impl_->lien.SetRepertoireExecutable(dossier);
}

void TServicesShell::SetDebugSink(TDebugSink sink) { SetZemDebugSink(std::move(sink)); }

}  // namespace karvelon
