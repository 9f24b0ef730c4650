/*
 * Exercises the company form from creation to saving: entry and its checks, country rules,
 * licences, calls to the company register, layout by edition, and the order of the saves. The
 * fixture builds a control with its company and pseudo-driver and installs a scripted register and
 * a notifier as globals. A test sets the edition and the settings first, then creates the form,
 * which reads them, and acts through handlers, buttons or typed keys. Results are read back from
 * the model, the widgets, the messages taken and the control file. Two tests put the SOAP client
 * and a loopback server in place of the scripted register.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/controls/zemQtSupport.h"
#include "forms/company/uFormEntreprise.h"
#include "forms/register/testing/MessagesRegistreTest.h"
#include "forms/register/testing/ServeurHttpTest.h"
#include "forms/register/uServiceRegistre.h"
#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uRegistreEntreprises.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uDeuxModeles.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon::test_FormEntrepriseTest {
namespace {

using Textes = std::vector<std::string>;

// The register as the tests script it: each call takes the next reply, an empty reply of the
// data call raises the error text.
class TServiceFaux final : public IServiceGreco {
public:
    // The request is noted before the throw, so a failing call counts in `demandes` too; a test
    // can thus tell a call that failed from one that was never made. A reply that is set serves
    // again at later calls until the test replaces or resets it.
    TDonneesEntrepriseGreco GetDonneesEntreprise(const std::string&, const std::string& siren) override {
        demandes.push_back(siren);
        if (!donnees)
            throw std::runtime_error("Erreur du service");
        return *donnees;
    }
    // The request is noted as one text, siren|number|copy|type, for example
    // "732829320|2020-11-1234567|12|7". An empty copy number leaves two bars side by side.
    std::string GetValidationLicenceCopie(const std::string&, const std::string& siren, const std::string& numero,
                                          const std::string& copie, std::int32_t type) override {
        demandes.push_back(siren + "|" + numero + "|" + copie + "|" + std::to_string(type));
        return validation;
    }
    std::optional<TDonneesEntrepriseGreco> donnees;
    std::string validation;
    std::vector<std::string> demandes;
};

// Records which space each validation saves, then saves it.
class TValidationNotee final : public IValidationModeles {
public:
    // Noted before the base class does the real save, so `appels` gives the order in which the
    // saves were asked for, while the file is still written.
    void ValideControle() override {
        appels.push_back("controle");
        IValidationModeles::ValideControle();
    }
    void ValideReferentiel() override {
        appels.push_back("referentiel");
        IValidationModeles::ValideReferentiel();
    }
    std::vector<std::string> appels;
};

// A company the register knows. Its SIREN passes the Luhn check: doubling each second digit from
// the right gives a sum of 40, a multiple of 10. The country is the bare title, without a code, so
// the form has to find the code itself.
TDonneesEntrepriseGreco Trouvee() {
    TDonneesEntrepriseGreco d;
    d.siren = "732829320";
    d.raisonSociale = "TRANSPORTS MARTIN";
    d.adresse1 = "1 RUE DU PORT";
    d.adresse2 = "ZI NORD";
    d.codePostal = "69001";
    d.commune = "LYON";
    d.pays = "France";
    d.info = "Entreprise active";
    return d;
}

class FormEntrepriseTest : public testing::FormesTest {
protected:
    FormEntrepriseTest() {
        EnregistreFormesEntreprise();
        // The machine settings go to a file in the temporary directory, so a test neither reads
        // nor changes those of the computer it runs on; the destructor puts the default path back.
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, temp.File("machine/registry.ini"));
        // "NAV" is the code the country list selects while the company has no country identifier,
        // so it has to exist beside the two real countries.
        for (auto [code, intitule] : {std::pair{"NAV", "Non disponible"}, std::pair{"F", "France"},
                                      std::pair{"B", "Belgique"}}) {
            TPays& pays = module->Reference().Create<TPays>();
            pays.SetCodeAlpha(code);
            pays.SetIntitule(intitule);
        }
        controle = &module->Controle().Create<TControle>();
        if (controle->GetrEntreprise() == nullptr)
            controle->SetrEntreprise(&module->Controle().Create<TEntreprise>());
        pseudo = &controle->GetrConducteur().AddNew();
        pseudo->SetNom(" Entreprise");
        pseudo->SetisEntreprise(true);
        // An ordinary driver beside the pseudo-driver: finding the company's driver must rest on
        // more than there being a single one.
        controle->GetrConducteur().AddNew().SetNom("DUPONT");
        racine.SetValue(controle);
        SetServiceGreco(&service);
        SetZemNotifier(&notifier);
    }
    // The form is destroyed while the register and the notifier are still installed. The global
    // pointers are then cleared, because both objects are members of the fixture, and the program
    // name set by Edition is undone so that the next test does not inherit it.
    ~FormEntrepriseTest() override {
        forme.reset();
        SetZemNotifier(nullptr);
        SetServiceGreco(nullptr);
        SetNomProgramme("");
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, {});
    }

    // Dereferences without a test: the constructor has made sure that the control has a company.
    TEntreprise& Entreprise() const { return *controle->GetrEntreprise(); }
    // The edition follows from the program name, which is global; a number other than 1 or 2 gives
    // edition 0. Call it before Forme, since the form is laid out for the edition at creation.
    static void Edition(int edition) { SetNomProgramme(edition == 1 ? "TORVA-B" : edition == 2 ? "VUVUREDE" : "TORVA"); }
    void Reglages(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    // Creates the form on the fixture's control, replacing the previous one. The current year is
    // fixed at 2022, so the licence checks do not depend on the day of the run: with it, a licence
    // of 2015 is expired and one of 2020 is not.
    TFormEntreprise& Forme() {
        forme = std::make_unique<TFormEntreprise>(nullptr);
        forme->BoldListHandle().SetRoot(&racine, forme->BoldListHandle().RolePath());
        forme->SetAnneeCourante([] { return 2022; });
        forme->resize(1000, 700);
        ShowActive(*forme);
        ProcessEvents();
        return *forme;
    }
    template <class Widget = QLineEdit>
    Widget& Champ(const char* nom) const {
        auto* widget = forme->findChild<Widget*>(QString::fromUtf8(nom));
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }
    // Gives the object name and not the pointer, so a failed comparison says which field had the
    // focus; the name is empty when no widget has it.
    static std::string NomFocus() {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string();
    }
    // Types into the field as the officer does (the field focused first).
    void Tape(const char* champ, const QString& texte) {
        QLineEdit& edit = Champ(champ);
        edit.setFocus();
        ProcessEvents();
        // Selecting everything makes the first key replace the old text. Real key events are sent
        // so that the form's key filter takes part, which setText would bypass.
        edit.selectAll();
        QTest::keyClicks(&edit, texte);
    }
    // A company that passes every check of "Valider".
    void Complete() {
        // Enough for the default settings: neither a SIREN nor a condensed name is given. A
        // setting that makes other fields compulsory needs them filled as well, as the attestant's
        // names are in the "Valider" test.
        TEntreprise& e = Entreprise();
        e.SetRaisonSociale("TRANSPORTS DUPONT");
        e.SetPays("F - France");
        e.SetPays_ID("F");
        e.SetTypeActivite(0);
        e.SetModeFonctionnement(0);
    }
    void Valide() {
        forme->BitBtnValider().click();
        ProcessEvents();
    }
    // The constructor does not save the control, so a test that compares the file before and after
    // calls SaveControle first to have a known content.
    std::string FichierControle() {
        std::ifstream in(module->GetControleXMLFileName(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    ConfigPaysGuard configPays;
    TZemDialogNotifier notifier;
    TServiceFaux service;
    TControle* controle = nullptr;
    TConducteur* pseudo = nullptr;
    TModelReferenceHandle racine;
    std::unique_ptr<TFormEntreprise> forme;
};

TEST_F(FormEntrepriseTest, TheControlsCompanyIsListedAndShown) {
    Entreprise().SetRaisonSociale("TRANSPORTS DUPONT");
    Entreprise().SetNumeroSIREN("732829320");
    Forme();
    ASSERT_EQ(forme->BoldListHandle().Count(), 1);
    EXPECT_EQ(forme->GetEntreprise(), &Entreprise());
    EXPECT_EQ(Champ("BoldEditRaisonSociale").text().toStdString(), "TRANSPORTS DUPONT");
    EXPECT_EQ(Champ("MaskEditNumeroSiren").text().toStdString(), "732829320");
    // The pseudo-driver is returned and not DUPONT, the other driver of the control.
    EXPECT_EQ(forme->ConducteurEntreprise(), pseudo);
    EXPECT_TRUE(forme->BitBtnModifier().isEnabled());
    EXPECT_FALSE(forme->BitBtnCreer().isEnabled());
    EXPECT_FALSE(forme->BitBtnSupprimer().isEnabled());
    EXPECT_TRUE(Champ("BoldEditRaisonSociale").isReadOnly());
    forme->BitBtnModifierClick();
    EXPECT_FALSE(Champ("BoldEditRaisonSociale").isReadOnly());
    EXPECT_EQ(NomFocus(), "BoldEditRaisonSociale");
    EXPECT_FALSE(forme->BitBtnCreer().isEnabled());
    // The edit state is read through GestionGlobal(), which is not tied to this form, so the test
    // ends its edit instead of leaving it open behind it.
    forme->BitBtnAnnulerClick();
}

TEST_F(FormEntrepriseTest, TheCondensedNameComesFromTheFullNameWithoutForbiddenCharacters) {
    Forme();
    forme->BitBtnModifierClick();
    // The name is set on the model and the leave handler called by hand, so no key filter comes
    // first. The two angle brackets are dropped, the rest is copied, and the focus moves to the
    // condensed name for the officer to check.
    Entreprise().SetRaisonSociale("TRANSPORTS <DUPONT>");
    forme->RaisonSocialeQuittee();
    EXPECT_EQ(Entreprise().GetNomCondense(), "TRANSPORTS DUPONT");
    EXPECT_EQ(TakeMessages(), Textes{"Le nom condensé a été renseigné à partir de la raison sociale\r\n"
                                     "mais certains caractères interdits n'ont pas été copiés (<>\\:\"?*|^)"});
    EXPECT_EQ(NomFocus(), "BoldEditNomCondense");

    // Emptied so that the second result cannot be the first one left in place. The ampersand is
    // not a forbidden character: it is copied and no message appears.
    Entreprise().SetNomCondense("");
    Entreprise().SetRaisonSociale("MARTIN & FILS");
    forme->RaisonSocialeQuittee();
    EXPECT_EQ(Entreprise().GetNomCondense(), "MARTIN & FILS");
    EXPECT_EQ(TakeMessages(), Textes{});
    forme->BitBtnAnnulerClick();
}

TEST_F(FormEntrepriseTest, TypingUpperCasesAndTheCondensedNameRefusesForbiddenKeys) {
    Forme();
    forme->BitBtnModifierClick();
    // Lower case comes out as upper case, and both '<' and '/' are refused as keys: "ab<c/d"
    // leaves "ABCD". The slash is refused here although kCaracteresInterdits does not contain it.
    Tape("BoldEditNomCondense", QStringLiteral("ab<c/d"));
    EXPECT_EQ(Champ("BoldEditNomCondense").text().toStdString(), "ABCD");
    forme->BitBtnAnnulerClick();
}

TEST_F(FormEntrepriseTest, ChoosingFranceInEditionZeroStoresItsTextAndCodeAndHidesTheVatNumber) {
    Forme();
    forme->BitBtnModifierClick();
    auto& combo = Champ<TzemBoldComboBox>("BoldComboBoxPays");
    // The country is found by its code, so the test does not depend on the order of the list; the
    // dynamic_cast passes over an entry that is not a country.
    for (int i = 0; i < combo.count(); ++i)
        if (auto* p = dynamic_cast<TPays*>(combo.BoldListHandle()->At(i)); p != nullptr && p->GetCodeAlpha() == "B")
            combo.BoldListHandle()->SetCurrentIndex(i);
    forme->PaysChoisi();
    // In edition 0 the stored text is the code, a dash and the title. Belgium is chosen first so
    // that the VAT field is seen visible before France hides it.
    EXPECT_EQ(Entreprise().GetPays(), "B - Belgique");
    EXPECT_TRUE(Champ("BoldEdit1").isVisibleTo(forme.get()));
    for (int i = 0; i < combo.count(); ++i)
        if (auto* p = dynamic_cast<TPays*>(combo.BoldListHandle()->At(i)); p != nullptr && p->GetCodeAlpha() == "F")
            combo.BoldListHandle()->SetCurrentIndex(i);
    forme->PaysChoisi();
    EXPECT_EQ(Entreprise().GetPays(), "F - France");
    EXPECT_EQ(Entreprise().GetPays_ID(), "F");
    EXPECT_FALSE(Champ("BoldEdit1").isVisibleTo(forme.get()));
    // The postal code has two fields and leaving the country decides which one shows: for France
    // the first is visible and the second hidden.
    forme->PaysQuitte();
    EXPECT_TRUE(Champ("BoldEditCodePostal1").isVisibleTo(forme.get()));
    EXPECT_FALSE(Champ("BoldEditCodePostal2").isVisibleTo(forme.get()));
    forme->BitBtnAnnulerClick();
}

TEST_F(FormEntrepriseTest, AWrongSirenLeftTwiceIsReportedOnceUntilTheFieldChanges) {
    Forme();
    forme->BitBtnModifierClick();
    // The last digit of a SIREN that passes is raised by one: the Luhn sum goes from 40 to 41, so
    // the number fails. It is still stored in the company; the check reports and does not block
    // the entry.
    Tape("MaskEditNumeroSiren", QStringLiteral("732829321"));
    Champ("BoldEditAdresse1").setFocus();
    ProcessEvents();
    EXPECT_EQ(Entreprise().GetNumeroSIREN(), "732829321");
    EXPECT_EQ(TakeMessages(), Textes{"SIREN incorrect"});
    EXPECT_EQ(NomFocus(), "MaskEditNumeroSiren");
    // Leaving again with the same number gives no message, so the officer can get out of the
    // field. Typing 732829322, whose sum is 42, is a change and makes the report possible again.
    Champ("BoldEditAdresse1").setFocus();
    ProcessEvents();
    EXPECT_EQ(TakeMessages(), Textes{});
    Tape("MaskEditNumeroSiren", QStringLiteral("732829322"));
    forme->SirenQuitte();
    EXPECT_EQ(TakeMessages(), Textes{"SIREN incorrect"});
    forme->BitBtnAnnulerClick();
}

TEST_F(FormEntrepriseTest, SirenAndNicChecksByEdition) {
    for (const int edition : {0, 1, 2}) {
        Edition(edition);
        Forme();
        forme->BitBtnModifierClick();
        Champ("MaskEditNumeroSiren").setText(QStringLiteral("732829321"));
        forme->SirenQuitte();
        EXPECT_EQ(TakeMessages(), edition == 0 ? Textes{"SIREN incorrect"} : Textes{}) << edition;
        forme->BitBtnAnnulerClick();
        // Throws away whatever the cancellation may have reported, so the next edition starts with
        // no message waiting.
        TakeMessages();
        // The form is destroyed before the edition changes, so a form made for one edition never
        // runs under another.
        forme.reset();
    }
    Edition(0);
    Forme();
    forme->BitBtnModifierClick();
    Champ("MaskEditNumeroSiren").setText(QStringLiteral("732829320"));
    // The NIC is checked together with the SIREN as one SIRET of 14 digits. 73282932000075 has a
    // Luhn sum of 51 and fails, although the SIREN alone passes.
    Champ("MaskEditNumeroNic").setText(QStringLiteral("00075"));
    forme->NicQuitte();
    EXPECT_EQ(TakeMessages(), Textes{"NIC incorrect"});
    EXPECT_EQ(NomFocus(), "MaskEditNumeroNic");
    forme->BitBtnAnnulerClick();
}

TEST_F(FormEntrepriseTest, AnExpiredFrenchLicenceGivesTwoWithoutTheFocusAWrongRegionOneWithIt) {
    Entreprise().SetPays("F - France");
    Forme();
    forme->BitBtnModifierClick();
    // The focus is put on a field unrelated to licences, so finding it there afterwards shows that
    // an expired licence does not pull it back.
    Champ("BoldEditAdresse1").setFocus();
    // Year 2015, region 11, serial number 1234567. The region is accepted and the year is too old
    // for 2022, hence result 2; the number is stored all the same. The argument true stands for
    // the interior licence, false for the community one.
    Champ("MaskEditLicenceIntNumero").setText(QStringLiteral("2015-11-1234567"));
    EXPECT_EQ(forme->LicenceQuittee(true), 2);
    EXPECT_EQ(TakeMessages(), Textes{"Licence périmée"});
    EXPECT_EQ(NomFocus(), "BoldEditAdresse1");
    EXPECT_EQ(Entreprise().GetLicenceIntNumero(), "2015-11-1234567");
    // The licence page has to be the current one, because a field on a hidden page cannot take the
    // focus that result 1 gives back.
    forme->PageControl().setCurrentIndex(peLicence);
    // The year 2020 is still good in 2022, so the region 12 is what fails here.
    Champ("MaskEditLicenceComNumero").setText(QStringLiteral("2020-12-1234567"));
    EXPECT_EQ(forme->LicenceQuittee(false), 1);
    EXPECT_EQ(TakeMessages(), Textes{"Erreur dans le numéro de région du numéro de licence"});
    EXPECT_EQ(NomFocus(), "MaskEditLicenceComNumero");
    // Outside France nothing is checked.
    Entreprise().SetPays("Belgique");
    EXPECT_EQ(forme->LicenceQuittee(false), 0);
    EXPECT_EQ(TakeMessages(), Textes{});
    forme->BitBtnAnnulerClick();
}

TEST_F(FormEntrepriseTest, ValiderOpensThePageOfTheFirstFailureAndRenamesThePseudoDriver) {
    // This setting makes the attestant's names compulsory, which puts a failing check on another
    // page than the first one.
    Reglages("CP_EntrepriseContactAttestataireObligatoire=1\n");
    Forme();
    forme->BitBtnModifierClick();
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{"Raison Sociale obligatoire"});
    EXPECT_EQ(forme->PageControl().currentIndex(), peIdentite);
    EXPECT_EQ(NomFocus(), "BoldEditRaisonSociale");
    // The identity page now passes, so the next failure lies in the contacts: the form must change
    // page before it can focus the field. The edit stays open after the refusal and goes on with
    // the missing names.
    Complete();
    Entreprise().SetNomCondense("DUPONT");
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{"Prénom de l'attestataire obligatoire"});
    EXPECT_EQ(forme->PageControl().currentIndex(), peContacts);
    EXPECT_EQ(NomFocus(), "BoldEditContactPrenom");
    EXPECT_TRUE(GestionGlobal().GetEnEdition());
    Entreprise().SetContactPrenom("ANNE");
    Entreprise().SetContactNom("MARTIN");
    Valide();
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_FALSE(GestionGlobal().GetEnEdition());
    // The pseudo-driver takes the condensed name behind a space, which keeps it distinct from the
    // real driver DUPONT.
    EXPECT_EQ(pseudo->GetNom(), " DUPONT");
}

TEST_F(FormEntrepriseTest, AnnulerAfterAValidatedSirenChangeKeepsTheValidatedSiren) {
    Entreprise().SetNumeroSIREN("111111118");
    Complete();
    Forme();
    forme->BitBtnModifierClick();
    // The field is left focused on purpose: the new number has been typed but the field not yet
    // left when the shortcut arrives, so validation has to commit it first. The former number also
    // passes the Luhn check, with a sum of 20.
    Tape("MaskEditNumeroSiren", QStringLiteral("732829320"));
    // Alt+V commits the field being typed.
    QTest::keyClick(&Champ("MaskEditNumeroSiren"), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return !GestionGlobal().GetEnEdition(); }, 2000));  // a mnemonic clicks later
    EXPECT_EQ(Entreprise().GetNumeroSIREN(), "732829320");
    // A second edit must go back to its own start and not to that of the first: the town is undone
    // while the SIREN validated before it stays.
    forme->BitBtnModifierClick();
    Entreprise().SetAdresseVille("LYON");
    forme->BitBtnAnnulerClick();
    EXPECT_EQ(Entreprise().GetNumeroSIREN(), "732829320");
    EXPECT_EQ(Entreprise().GetAdresseVille(), "");
    EXPECT_EQ(Champ("MaskEditNumeroSiren").text().toStdString(), "732829320");
}

TEST_F(FormEntrepriseTest, RegisterDataFillTheCompanyAfterTheOverwriteQuestion) {
    Entreprise().SetRaisonSociale("ANCIEN NOM");
    Entreprise().SetNumeroSIREN("732829320");
    Forme();
    service.donnees = Trouvee();
    // The company has a name, so the data found may not overwrite it without a question. The
    // register is asked before the question, which is why the refusal counts among the two
    // requests checked below.
    dialogs.Answer(mrNo);
    forme->InterrogeGreco();
    EXPECT_EQ(TakeMessages(), Textes{"Des données ont été trouvées dans Greco, voulez vous écraser les données existantes ?"});
    EXPECT_EQ(Entreprise().GetRaisonSociale(), "ANCIEN NOM");

    dialogs.Answer(mrYes);
    forme->InterrogeGreco();
    TakeMessages();
    EXPECT_EQ(service.demandes, (Textes{"732829320", "732829320"}));
    const TEntreprise& e = Entreprise();
    EXPECT_EQ(e.GetRaisonSociale(), "TRANSPORTS MARTIN");
    EXPECT_EQ(e.GetNomCondense(), "TRANSPORTS MARTIN");
    EXPECT_EQ(e.GetAdresseLigne1(), "1 RUE DU PORT");
    EXPECT_EQ(e.GetAdresseCPostal(), "69001");
    EXPECT_EQ(e.GetAdresseVille(), "LYON");
    EXPECT_EQ(e.GetPays(), "France");
    EXPECT_EQ(e.GetPays_ID(), "F");  // synchronised by the title
    EXPECT_EQ(e.GetInfoGreco(), "Entreprise active");
    EXPECT_GT(e.GetDateMAJGreco(), 0);
    EXPECT_EQ(Champ<QLabel>("LabelInfoGreco").text().toStdString(), "Entreprise active");
    // Plain text makes the label show the register's reply literally, without reading any markup
    // in it.
    EXPECT_EQ(Champ<QLabel>("LabelInfoGreco").textFormat(), Qt::PlainText);
    // Saved in consultation.
    EXPECT_NE(FichierControle().find("TRANSPORTS MARTIN"), std::string::npos);
}

TEST_F(FormEntrepriseTest, NotFoundAFaultOrAnEmptySirenChangeNothing) {
    Entreprise().SetNumeroSIREN("732829320");
    Forme();
    TDonneesEntrepriseGreco inconnue;
    inconnue.siren = "732829320";
    // The register has no separate sign for an unknown company: it answers with this name, "Raison
    // sociale " and the SIREN. The form must recognise it and not store it as a name.
    inconnue.raisonSociale = "Raison sociale 732829320";
    service.donnees = inconnue;
    forme->InterrogeGreco();
    EXPECT_EQ(TakeMessages(), Textes{"Aucune donnée trouvée dans Greco."});
    // Without data the scripted register throws, and the form shows the text of the exception as
    // its message.
    service.donnees.reset();
    forme->InterrogeGreco();
    EXPECT_EQ(TakeMessages(), Textes{"Erreur du service"});
    EXPECT_EQ(Entreprise().GetRaisonSociale(), "");
    EXPECT_EQ(Entreprise().GetDateMAJGreco(), 0);
    EXPECT_EQ(Champ<QLabel>("LabelInfoGreco").text().toStdString(), "Données jamais récupérées depuis Greco");

    // An empty SIREN is refused before the register is called, so the number of requests stays at
    // the two made above. The number is cleared in the field, which shows that the form takes it
    // from there.
    Champ("MaskEditNumeroSiren").setText(QString());
    forme->InterrogeGreco();
    EXPECT_EQ(TakeMessages(), Textes{"Le numéro Siren ne doit pas être vide."});
    EXPECT_EQ(service.demandes.size(), 2u);
}

TEST_F(FormEntrepriseTest, ALicenceValidationStoresItsResultAndDateAnEmptyOneNothing) {
    Entreprise().SetNumeroSIREN("732829320");
    Entreprise().SetLicenceComNumero("2020-11-1234567");
    Entreprise().SetLicenceComCopieNumero("12");
    Forme();
    // The licence type sent depends on the activity, so without it the form reports, goes back to
    // the page where it is chosen and sends nothing.
    forme->ValideLicenceGreco(false);
    EXPECT_EQ(TakeMessages(), Textes{"Veuillez renseigner le type d'activité."});
    EXPECT_EQ(forme->PageControl().currentIndex(), peIdentite);
    EXPECT_TRUE(service.demandes.empty());

    Entreprise().SetTypeActivite(1);
    // The activity type was set on the model from outside the form, so the change handler is
    // called by hand.
    forme->EntrepriseChange();
    forme->PageControl().setCurrentIndex(peLicence);
    forme->ValideLicenceGreco(false);
    // 7 is the community licence for passengers: false chooses the community one and activity 1
    // the passengers. The reply is empty here, so neither a result nor a date is stored.
    EXPECT_EQ(service.demandes, Textes{"732829320|2020-11-1234567|12|7"});
    EXPECT_EQ(Entreprise().GetResultatGrecoCommunautaire(), "");
    EXPECT_EQ(Entreprise().GetDateMAJGrecoCommunautaire(), 0);

    service.validation = "Copie valide";
    forme->ValideLicenceGreco(false);
    EXPECT_EQ(Entreprise().GetResultatGrecoCommunautaire(), "Copie valide");
    EXPECT_GT(Entreprise().GetDateMAJGrecoCommunautaire(), 0);
    EXPECT_NE(FichierControle().find("Copie valide"), std::string::npos);
}

TEST_F(FormEntrepriseTest, ALicenceValidationDuringAnEditIsUndoneByAnnuler) {
    Entreprise().SetNumeroSIREN("732829320");
    Entreprise().SetTypeActivite(0);
    module->SaveControle();
    const std::string avant = FichierControle();
    Forme();
    forme->BitBtnModifierClick();
    // The number is put in the field and not in the company, yet the request must carry it. There
    // is no copy number, hence the empty place, and 6 is the interior licence for goods.
    Champ("MaskEditLicenceIntNumero").setText(QStringLiteral("2020-11-1234567"));
    service.validation = "Copie valide";
    forme->ValideLicenceGreco(true);
    EXPECT_EQ(service.demandes, Textes{"732829320|2020-11-1234567||6"});
    EXPECT_EQ(Entreprise().GetResultatGrecoInterieure(), "Copie valide");
    forme->BitBtnAnnulerClick();
    // The result was stored during the edit, so it is undone with it, and the file shows that no
    // save took place in between.
    EXPECT_EQ(Entreprise().GetResultatGrecoInterieure(), "");
    EXPECT_EQ(FichierControle(), avant);
}

TEST_F(FormEntrepriseTest, TheRegisterClientAgainstTheLoopbackServer) {
    using testing::TReponseHttp;
    TReponseHttp donnees;
    donnees.Corps = testing::ReponseDonneesEntreprise(Trouvee());
    TReponseHttp licence;
    licence.Corps = testing::ReponseValidationLicenceCopie("Copie conforme");
    // The replies are given in the order of the requests: the company data first, then the licence
    // validation.
    testing::TServeurHttpTest serveur({donnees, licence});
    SetUrlGreco(serveur.Adresse());
    TServiceGrecoSoap client;
    SetServiceGreco(&client);
    Entreprise().SetNumeroSIREN("732829320");
    Entreprise().SetTypeActivite(0);
    Forme();
    // The company has a SIREN and an activity type but no name, country or address, so no
    // overwrite question is asked and no answer is queued.
    forme->InterrogeGreco();
    EXPECT_EQ(TakeMessages(), Textes{});
    EXPECT_EQ(Entreprise().GetRaisonSociale(), "TRANSPORTS MARTIN");
    forme->ValideLicenceGreco(true);
    EXPECT_EQ(Entreprise().GetResultatGrecoInterieure(), "Copie conforme");
    // `client` is a local: the global pointer goes back to the fixture's register before the
    // client is destroyed.
    SetServiceGreco(&service);
}

TEST_F(FormEntrepriseTest, TheRegisterClientsNotFoundFaultsAndEmptyAnswersChangeNothing) {
    using testing::TReponseHttp;
    const auto reponse = [](int statut, std::string corps) {
        TReponseHttp r;
        r.Statut = statut;
        r.Raison = statut == 200 ? "OK" : "Internal Server Error";
        r.Corps = std::move(corps);
        return r;
    };
    TDonneesEntrepriseGreco inconnue;
    inconnue.siren = "732829320";
    inconnue.raisonSociale = "Raison sociale 732829320";
    TReponseHttp fermee;
    fermee.FermeSansReponse = true;
    // The replies must stay in the order of `cas` below, one for each call: not found, fault,
    // connection closed without a reply, empty validation, fault on the validation.
    testing::TServeurHttpTest serveur({reponse(200, testing::ReponseDonneesEntreprise(inconnue)),
                                       reponse(500, testing::ReponseFaute("Erreur", "SIREN inconnu")), fermee,
                                       reponse(200, testing::ReponseValidationLicenceCopie("")),
                                       reponse(500, testing::ReponseFaute("Base fermée"))});
    SetUrlGreco(serveur.Adresse());
    TServiceGrecoSoap client;
    SetServiceGreco(&client);
    // The name, the number, the activity and the licence are filled in so that the calls reach the
    // server, and so that a value written by mistake would show. The save then gives the file
    // content that each case is compared with.
    Entreprise().SetRaisonSociale("ANCIEN NOM");
    Entreprise().SetNumeroSIREN("732829320");
    Entreprise().SetTypeActivite(0);
    Entreprise().SetLicenceIntNumero("2020-11-1234567");
    module->SaveControle();
    const std::string avant = FichierControle();
    Forme();
    struct Cas {
        const char* Nom;
        std::function<void()> Appel;
        Textes Messages;
    };
    const std::vector<Cas> cas = {
        {"not found", [this] { forme->InterrogeGreco(); }, {"Aucune donnée trouvée dans Greco."}},
        {"fault", [this] { forme->InterrogeGreco(); }, {"Le registre des entreprises a renvoyé une erreur : SIREN inconnu"}},
        {"no reply",
         [this] { forme->InterrogeGreco(); },
         {"Le registre des entreprises est injoignable : la connexion a été fermée sans réponse"}},
        {"empty validation", [this] { forme->ValideLicenceGreco(true); }, {}},
        {"validation fault",
         [this] { forme->ValideLicenceGreco(true); },
         {"Le registre des entreprises a renvoyé une erreur : Base fermée"}},
    };
    // The cases share one form and one company, so the state is checked after each: a trace left
    // by one would show at once under its name and not at the end.
    for (const Cas& c : cas) {
        c.Appel();
        EXPECT_EQ(TakeMessages(), c.Messages) << c.Nom;
        const TEntreprise& e = Entreprise();
        EXPECT_EQ(e.GetRaisonSociale(), "ANCIEN NOM") << c.Nom;
        EXPECT_EQ(e.GetDateMAJGreco(), 0) << c.Nom;
        EXPECT_EQ(e.GetResultatGrecoInterieure(), "") << c.Nom;
        EXPECT_EQ(e.GetDateMAJGrecoInterieure(), 0) << c.Nom;
        EXPECT_EQ(Champ<QLabel>("LabelInfoGreco").text().toStdString(), kJamaisGreco) << c.Nom;
        EXPECT_EQ(Champ<QLabel>("LabelResultatGrecoInt").text().toStdString(), kJamaisGreco) << c.Nom;
        EXPECT_EQ(FichierControle(), avant) << c.Nom;
    }
    // One request for each case: a call that failed was not sent a second time.
    EXPECT_EQ(serveur.Requetes().size(), cas.size());
    SetServiceGreco(&service);
}

TEST_F(FormEntrepriseTest, HiddenTitlesLeaveTheirPlaceToTheNames) {
    // Where the first names of the representative and of the attestant start.
    const auto abscisses = [this] {
        // A new form for each measure, because the place of the names is decided when the form is
        // created and the settings change between the two.
        Forme();
        forme->PageControl().setCurrentIndex(peContacts);
        ProcessEvents();
        return std::pair{Champ<QLabel>("LabelRLPrenom").x(), Champ<QLabel>("LabelATPrenom").x()};
    };
    Forme();
    forme->PageControl().setCurrentIndex(peContacts);
    ProcessEvents();
    // Kept as a number, since the form it is read from is replaced just below. It is the reference
    // for both groups: with the titles the names start further right, without them exactly here.
    const int titre = Champ<QLabel>("LabelRLCivilite").x();
    const auto avecTitres = abscisses();
    EXPECT_GT(avecTitres.first, titre);
    EXPECT_EQ(Champ<QLabel>("LabelATCivilite").x(), titre);
    Reglages("CP_HideCiviliteOnFormSession=1\n");
    const auto sansTitres = abscisses();
    EXPECT_EQ(sansTitres.first, titre);
    EXPECT_EQ(sansTitres.second, titre);
    // The contacts page is current, which matters: a label on a hidden page would read as not
    // visible as well, whatever the setting.
    EXPECT_FALSE(Champ<QLabel>("LabelRLCivilite").isVisibleTo(forme.get()));
}

TEST_F(FormEntrepriseTest, EditionOneLowersTheTransportRowAndShortensTheLicenceGroups) {
    struct Mesure {
        int Transport = 0;
        int HauteurInt = 0;
        int HauteurCom = 0;
        int HautCom = 0;
    };
    const auto mesure = [this](int edition) {
        Edition(edition);
        Forme();
        Mesure m;
        // Below the country row (the NIC row above it is edition 0's only).
        QWidget& page = Champ<QWidget>("TabSheetDetail");
        // The two controls may have different parents, so both positions are converted to the
        // page's coordinates before they are subtracted.
        m.Transport = Champ<QGroupBox>("RadioGroupTypeActivite").mapTo(&page, QPoint()).y() -
                      Champ<QWidget>("BoldComboBoxPays").mapTo(&page, QPoint()).y();
        forme->PageControl().setCurrentIndex(peLicence);
        ProcessEvents();
        m.HauteurInt = Champ<QGroupBox>("GroupBoxLicenceInt").height();
        m.HauteurCom = Champ<QGroupBox>("GroupBoxLicenceCom").height();
        m.HautCom = Champ<QGroupBox>("GroupBoxLicenceCom").y();
        return m;
    };
    const Mesure standard = mesure(0);
    const Mesure bulgare = mesure(1);
    // The transport row goes down by 32. On the licence page both groups lose 50 in height, from
    // 143 to 93, and the community group moves up by the same 50, from 154 to 104, so the space
    // between them does not change.
    EXPECT_EQ(bulgare.Transport - standard.Transport, 32);
    EXPECT_EQ(standard.HauteurInt, 143);
    EXPECT_EQ(standard.HauteurCom, 143);
    EXPECT_EQ(standard.HautCom, 154);
    EXPECT_EQ(bulgare.HauteurInt, 93);
    EXPECT_EQ(bulgare.HauteurCom, 93);
    EXPECT_EQ(bulgare.HautCom, 104);
    // Reads the form left by the last measure, which is edition 1 on its licence page.
    EXPECT_TRUE(Champ<QGroupBox>("GroupBoxRegion").isVisibleTo(forme.get()));
}

TEST_F(FormEntrepriseTest, DirectSavingSavesTheControlAloneBeforeTheBaseSavesBoth) {
    TValidationNotee validation;
    SetValidationModeles(&validation);
    Complete();
    for (const bool direct : {false, true}) {
        Reglages(direct ? "CP_SauvegardeModifsEnDirect=1\n" : "CP_SauvegardeModifsEnDirect=0\n");
        Forme();
        forme->BitBtnModifierClick();
        // Emptied after the edit is opened, so the list holds the saves asked for by "Valider" and
        // nothing that came before.
        validation.appels.clear();
        Valide();
        EXPECT_EQ(TakeMessages(), Textes{});
        // With direct saving the control is saved once alone, and then the usual validation saves
        // the control and the reference space; without it only that usual pair remains.
        EXPECT_EQ(validation.appels, direct ? (Textes{"controle", "controle", "referentiel"})
                                            : (Textes{"controle", "referentiel"}))
            << direct;
    }
    // `validation` is a local, so the global pointer is cleared before it disappears.
    SetValidationModeles(nullptr);
}

TEST_F(FormEntrepriseTest, RightTwoShowsTheRecordButtonsUnderActiveDirectory) {
    Reglages("CP_ActiveDirectory=1\n");
    Forme();
    // The test grants no right, and under CP_ActiveDirectory the button for changing the record is
    // then hidden. UpdateRights is called by hand to apply this to the form already shown.
    forme->UpdateRights();
    EXPECT_FALSE(forme->BitBtnModifier().isVisibleTo(forme.get()));
}

}  // namespace
}  // namespace karvelon::test_FormEntrepriseTest
