// States and labels of the company-control objects, and the filling of a display tree.
#include <algorithm>

#include "model/company-control/uClassesEntreprise.h"
#include "model/company-control/uControleCourant.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// The text of a key through the space of the object; "???" outside a company control.
std::string Libelle(const TObjectSerializableSpace* space, const std::string& key) {
    // A null space takes the same path as a space of another type, since dynamic_cast of a null
    // pointer yields null, so callers need no test of their own.
    const auto* controle = dynamic_cast<const TControleEntreprise*>(space);
    return controle != nullptr ? controle->GetLibelle(key) : "???";
}

// Signature state 1 or 2, or 5 with no report line concerned.
bool SignatureValide(const TFichier1B& fichier) {
    const TEtatSignature etat = fichier.GetEtatSignature();
    return etat == 1 || etat == 2 || (etat == 5 && fichier.NbLignesSignature == 0);
}

// Both GetEtat of a controllable and GetEtat of its list of other-controllable periods use this
// test, so a change here moves the two states together.
bool PeriodeEnSuspens(const TPeriodeAutreControlable& periode) {
    const TEtatAutreControlable etat = periode.GetEtatAutreControlable();
    return etat != eacOK && etat != eacIgnore;
}

std::string Format(const std::string& format, TDateTime date) {
    return FormatDateTimeZem(format, date, CurrentZemFormatSettings());
}

std::string FormatDate(TDateTime date) { return Format(CurrentZemFormatSettings().ShortDateFormat, date); }

std::string FormatHeure(TDateTime date) { return Format(CurrentZemFormatSettings().ShortTimeFormat, date); }

}  // namespace

// ---- states ----

int TFichier1B::GetEtat() const {
    // This test comes before the signature test, so a disc with a linked image gets 4 whatever its
    // signature state. As 4 is not 1, such a disc does not hold back the controllable that selects
    // it.
    if (IsDisque() && IsImageDisqueLiee(FileName, idOwnerOption7)) return 4;
    return SignatureValide(*this) ? 3 : 1;
}

// The result is 1 as soon as one condition fails, else 3. Files that are not selected have no
// influence, but selecting none at all gives 1.
int TControlableEntreprise::GetEtat() const {
    if (GetSelectedFileCount() == 0) return 1;
    for (const TFichier1B* fichier : Fichiers)
        if (fichier->isSelected && fichier->GetEtat() == 1) return 1;
    // The periods are tested one by one, so an empty list holds nothing back here, although the
    // list's own GetEtat reports 2 for it.
    for (const TPeriodeAutreControlable* periode : PeriodesAutreControlable)
        if (PeriodeEnSuspens(*periode)) return 1;
    return PeriodesSansActivite.GetEtat() == 1 ? 1 : 3;
}

int TPeriodeAutreControlableList::GetEtat() const {
    // Empty has its own state, 2, apart from 1 for at least one pending period and 3 for none
    // pending.
    if (GetCount() == 0) return 2;
    for (const TPeriodeAutreControlable* periode : *this)
        if (PeriodeEnSuspens(*periode)) return 1;
    return 3;
}

// Unlike the list of other-controllable periods, an empty list gives 3 here, because no period
// fails the Ok test.
int TPeriodeSansActiviteList::GetEtat() const {
    for (const TPeriodeSansActivite* periode : *this)
        if (!periode->Ok) return 1;
    return 3;
}

// ---- labels ----

std::string TPeriodeAutreControlable::GetLibelle() const {
    std::string texte = "???";
    // The first source available wins: the designated controllable, then the free title, then the
    // identity. The fixed text is used when all three are missing.
    if (const TControlableEntreprise* designe = ControlableDesigne.Get()) texte = designe->GetIdentiteLibelle();
    else if (!IntituleAutre.empty()) texte = IntituleAutre;
    else if (const TID1B* identite = Identite.Get()) texte = identite->GetLibelle();
    else texte = "Inconnu";
    // Slots other than 0 and 1 add no suffix.
    if (Slot == 0) texte += " (" + Libelle(OwnerSpace(), "SConducteur") + ") ";
    else if (Slot == 1) texte += " (" + Libelle(OwnerSpace(), "SConvoyeur") + ") ";
    // The numeric value of the state is the index, so the order of these keys must follow the
    // values of the enumeration.
    static const char* const kEtats[] = {"SErreur", "SAA", "SPNC", "SPCP", "SDP", "SI", "SErreur"};
    // Values past the table fall on its last entry: with seven keys the highest index is 6, so a
    // state of 9 would read "SErreur" instead of running off the array.
    const std::size_t etat = std::min<std::size_t>(GetEtatAutreControlable(), std::size(kEtats) - 1);
    return texte + " - " + Libelle(OwnerSpace(), kEtats[etat]);
}

std::string TPeriodeSansActivite::GetLibelle() const {
    static const char* const kGenres[] = {"SD", "SPSAD", "SCSCD"};
    // The owner type is clamped like the states above, so any value over 2 takes the last key.
    const std::string genre = Libelle(OwnerSpace(), kGenres[std::min<std::size_t>(TypeProprietaire, 2)]);
    // Dates count in days, hence 1440 minutes per day: a difference of 0.03125 gives 45, shown as
    // 0 hours 45. Rounding absorbs the small floating-point error of the subtraction, which
    // truncation could turn into a lost minute.
    const std::int64_t minutes = DelphiRound((EndPeriode - StartPeriode) * 1440.0);
    const std::string heures = Libelle(OwnerSpace(), "SH");
    if (minutes >= 60) return genre + " " + std::to_string(minutes / 60) + " " + heures;
    return genre + " 0 " + heures + " " + std::to_string(minutes);
}

// The label names the opposite side of the owner: a driver's list is titled with vehicles, a
// vehicle's list with drivers.
std::string TPeriodeAutreControlableList::GetTypeProprietaireLibelle() const {
    if (TypeProprietaire == tpConducteur) return Libelle(Space(), "SVehicules");
    if (TypeProprietaire == tpVehicule) return Libelle(Space(), "SConducteurs");
    return "???";
}

std::string TPeriodeSansActiviteList::GetTypeSupportLibelle() const {
    if (TypeProprietaire == tpConducteur) return Libelle(Space(), "SDM");
    if (TypeProprietaire == tpVehicule) return Libelle(Space(), "SCSC");
    return "???";
}

// ---- the tree ----

namespace {

using TNode = ITreeSink::TNode;

// The child of parent that shows the object, added when missing (second: added).
std::pair<TNode, bool> NoeudObjet(ITreeSink& tree, TNode parent, TTreeObject object, bool checkBox) {
    // Only direct children are searched, so the same object may also appear under another parent.
    // Reusing the node lets a second filling update the tree without doubling its entries.
    for (const TNode enfant : tree.Children(parent))
        if (tree.ObjectOf(enfant) == object) return {enfant, false};
    return {tree.AddObject(parent, object, checkBox), true};
}

// The text child of parent with that key, rewritten, else added.
TNode NoeudTexte(ITreeSink& tree, TNode parent, const std::string& cle, const std::string& caption,
                 std::uint8_t image = 0) {
    // The key identifies the node, not the caption, so a changed value rewrites the same node.
    // Keys must therefore be unique among the text children of one parent, or two entries would
    // share a node. Children without text are skipped.
    for (const TNode enfant : tree.Children(parent))
        if (TTreeText* texte = tree.TextOf(enfant); texte != nullptr && texte->Cle == cle) {
            *texte = TTreeText{caption, cle, image};
            return enfant;
        }
    return tree.AddText(parent, TTreeText{caption, cle, image});
}

// Fills the tree one controllable at a time. It keeps only references, so the tree and the control
// must outlive it, as they do within FillTree.
class TRemplissage {
public:
    TRemplissage(ITreeSink& tree, const TControleEntreprise& controle) : tree_(tree), controle_(controle) {}

    void Controlable(TControlableEntreprise& controlable) {
        const TNode noeud = NoeudObjet(tree_, ITreeSink::kRoot, &controlable, true).first;
        // The check mark is set from the model at each filling, for a reused node as well as for a
        // new one.
        tree_.SetChecked(noeud, controlable.isSelected);
        if (controlable.GetTypeProprietaire() == tpVehicule) TypesVehicule(noeud, controlable);
        Fichiers(noeud, controlable);
        Disques(noeud, controlable);
        PeriodesAutres(noeud, controlable.PeriodesAutreControlable);
        PeriodesSansActivite(noeud, controlable.PeriodesSansActivite);
    }

private:
    // Unlike Libelle, this needs no fallback, because the control is held by reference.
    std::string L(const std::string& key) const { return controle_.GetLibelle(key); }
    TNode Texte(TNode parent, const std::string& cle, const std::string& key, const std::string& valeur) {
        return NoeudTexte(tree_, parent, cle, L(key) + " : " + valeur);
    }

    void TypesVehicule(TNode noeud, const TControlableEntreprise& controlable) {
        if (!controlable.VehicleType.empty()) Texte(noeud, "91", "STypVehic", controlable.VehicleType);
        if (!controlable.TransportType.empty()) Texte(noeud, "92", "STranspTyp", controlable.TransportType);
    }

    // Picks either the discs or the other files, and sorts them by the date member the caller
    // passes. The vector holds the list's own pointers, so the list itself keeps its order.
    static std::vector<TFichier1B*> Tries(const TControlableEntreprise& controlable, bool disques,
                                          TDateTime TFichier1B::*date) {
        std::vector<TFichier1B*> fichiers;
        for (TFichier1B* fichier : controlable.Fichiers)
            if (fichier->IsDisque() == disques) fichiers.push_back(fichier);
        // Newest first, with equal dates left in list order by the stable sort. The comparison
        // must stay strict, since >= would break the ordering std::stable_sort requires.
        std::stable_sort(fichiers.begin(), fichiers.end(),
                         [date](const TFichier1B* a, const TFichier1B* b) { return a->*date > b->*date; });
        return fichiers;
    }

    void Fichiers(TNode parent, const TControlableEntreprise& controlable) {
        for (TFichier1B* fichier : Tries(controlable, false, &TFichier1B::DownloadDateLocal)) {
            const TNode noeud = NoeudObjet(tree_, parent, fichier, true).first;
            tree_.SetChecked(noeud, fichier->isSelected);
            const TDateTime date = fichier->DownloadDateLocal;
            // A date of 0 means no date and leaves the text blank; formatting it would show the
            // calendar's day zero as if it were real.
            const std::string jour = date == 0 ? std::string() : FormatDate(date);
            const std::string heure = date == 0 ? std::string() : FormatHeure(date);
            NoeudTexte(tree_, noeud, "03", L("SDechargele") + " " + jour + " " + L("SA") + " " + heure);
            // The image follows the same 3 or 1 as GetEtat, without its case for discs, which
            // Tries has already left out.
            const TEtatSignature etat = fichier->GetEtatSignature();
            NoeudTexte(tree_, noeud, "04", L("SSignatures") + " : " + controle_.GetEtatSignatureLibelle(etat),
                       SignatureValide(*fichier) ? 3 : 1);
        }
    }

    void Disques(TNode parent, const TControlableEntreprise& controlable) {
        const std::vector<TFichier1B*> disques = Tries(controlable, true, &TFichier1B::StartPeriode);
        // Leaving before the group is created avoids adding an empty heading.
        if (disques.empty()) return;
        const TNode groupe = NoeudTexte(tree_, parent, "Disks", L("SDisks"));
        for (TFichier1B* fichier : disques) {
            const auto [noeud, nouveau] = NoeudObjet(tree_, groupe, fichier, true);
            // Only a new node takes its check mark from the model; a disc already shown keeps the
            // mark it has in the tree.
            if (nouveau) tree_.SetChecked(noeud, fichier->isSelected);
            // The cast is unchecked and relies on each file for which IsDisque is true being a
            // TDiskSheet. Tries guarantees that only such files arrive here.
            Disque(noeud, static_cast<const TDiskSheet&>(*fichier));
        }
    }

    void Disque(TNode noeud, const TDiskSheet& disque) {
        Texte(noeud, "01", "SDate", FormatDate(disque.StartPeriode));
        Texte(noeud, "02", "SNote", disque.Note);
        Texte(noeud, "03", "SComment", disque.Comment);
        if (disque.Contexts.GetCount() == 0) return;
        const TNode contextes = NoeudTexte(tree_, noeud, "Contexts", L("SContexts"));
        // Contexts are identified by position: the first has the key "ctx0" and the caption number
        // 1. The fixed keys below can repeat from one context to the next because each has its own
        // parent node.
        int k = 0;
        for (const TDiskSheetContext* context : disque.Contexts) {
            const TNode ctx = NoeudTexte(tree_, contextes, "ctx" + std::to_string(k), L("SContext") + " " +
                                                                                            std::to_string(k + 1));
            Texte(ctx, "01", "SRegNb", context->RegistrationNumber);
            Texte(ctx, "02", "SCountry", context->Country);
            Texte(ctx, "03", "SStartTime", FormatHeure(context->StartTime));
            Texte(ctx, "04", "SOdometerStart", std::to_string(context->OdometerStart));
            Texte(ctx, "05", "SOdometerEnd", std::to_string(context->OdometerEnd));
            Texte(ctx, "06", "SStartLocation", context->StartLocation);
            Texte(ctx, "07", "SEndLocation", context->EndLocation);
            ++k;
        }
    }

    void PeriodesAutres(TNode parent, TPeriodeAutreControlableList& liste) {
        const TNode noeud = NoeudObjet(tree_, parent, &liste, false).first;
        // The list node is reused but its children are rebuilt, so periods removed from the list
        // leave the tree too. Once it is empty, the periods can be added without searching for
        // existing nodes.
        tree_.DeleteChildren(noeud);
        for (TPeriodeAutreControlable* periode : liste) tree_.AddObject(noeud, periode, false);
    }

    void PeriodesSansActivite(TNode parent, TPeriodeSansActiviteList& liste) {
        const TNode noeud = NoeudObjet(tree_, parent, &liste, false).first;
        tree_.DeleteChildren(noeud);
        // The check mark shows Ok, the same flag that the list's GetEtat tests; one unchecked
        // period is enough for state 1.
        for (TPeriodeSansActivite* periode : liste) tree_.SetChecked(tree_.AddObject(noeud, periode, true), periode->Ok);
    }

    ITreeSink& tree_;
    const TControleEntreprise& controle_;
};

}  // namespace

// Adds or updates the controllables of one type and does not clear the tree first, so root nodes
// already there stay. Without a control or controllables the tree is left untouched.
void TDataControleEntreprise::FillTree(ITreeSink& tree, TTypeProprietaire type) {
    const TControleEntreprise* controle = Controle();
    if (controle == nullptr || Controlables.GetCount() == 0) return;
    TRemplissage remplissage(tree, *controle);
    for (TControlableEntreprise* controlable : Controlables)
        if (controlable->GetTypeProprietaire() == type) remplissage.Controlable(*controlable);
}

}  // namespace karvelon
