/*
 * Ties a controlable's stored readings to the engine objects that merge, query and check them.
 * Remplissage is the main path: it marks enclosed readings, sorts by start, decodes what is not
 * yet paired, fills the reading manager, replays the modifications and writes the resulting
 * sub-readings back to the model. The pairs in liensLectures_ own the decoded readings and last
 * from one load to the next, while the manager's sub-readings only point to them. Engine events
 * come back through the handlers wired in the constructor.
 */
#include "model/link/uLienZemBold.h"

#include <algorithm>
#include <cmath>

#include "model/control/uControleFormats.h"
#include "model/link/uLienZemBoldServices.h"
#include "tacho/sources/zemAnalyses.h"

namespace karvelon {

// ---- TLinkZemBold ----

TLinkZemBold::TLinkZemBold(TControlable& controlable)
    : controlable_(controlable),
      lectureManager_(std::make_unique<TzemLectureManager>()),
      selectionActivite_(std::make_unique<TzemSelectionActiviteEvent>()),
      eventQuery_(std::make_unique<TzemEventQuery>()),
      eventBase_(std::make_unique<TzemEventBase>()),
      infractionSource_(std::make_unique<TzemInfractionSource>()) {
    lectureManager_->SetTypeProprietaire(controlable.TypeProprietaire());
    eventBase_->SetlectureManager(lectureManager_.get());
    eventBase_->IndexEventsSelected = 0;
    eventBase_->DonneesBrutes = false;
    eventBase_->FiltrageSlot = false;
    eventQuery_->SetzemEventBase(eventBase_.get());
    eventQuery_->SetFZemSelectionActivite(selectionActivite_.get());
    infractionSource_->SetzemEventQuery(eventQuery_.get());
    // The pairs hold plain pointers to findings that the source keeps only until its next run, so
    // they are cleared as that run starts.
    infractionSource_->OnInfractionStart = [this](TzemInfractionSource&) { liensInfractions_.Clear(); };
    infractionSource_->OnInfraction = [this](TzemInfractionSource& s, TEventInfraction& e) { HandleInfraction(s, e); };
    infractionSource_->OnInfractionDecoupage = [this](TzemInfractionSource& s, TEventActivite& a, const std::string& c) {
        HandleInfractionDecoupage(s, a, c);
    };
    infractionSource_->OnInfractionParametrage = [this](const std::string& k, TVariant& v) {
        HandleInfractionParametrage(k, v);
    };
    eventQuery_->OnAddModifString = [this](TTypeModif k, TEventActivite* a, const std::string& v) {
        SetModifString(k, a, Utilisateur, v);
    };
    eventQuery_->OnAddModifBoolean = [this](TTypeModif k, TEventActivite* a, bool v) { SetModifBoolean(k, a, Utilisateur, v); };
    eventQuery_->OnAddModifInteger = [this](TTypeModif k, TEventActivite* a, std::int32_t v) {
        SetModifInteger(k, a, Utilisateur, v);
    };
    eventQuery_->OnAddModifDateTime = [this](TTypeModif k, TEventActivite* a, TDateTime v) { SetModifDate(k, a, Utilisateur, v); };
    ChargeLignes();
}

// The source cannot hear of its query's end: it goes first.
TLinkZemBold::~TLinkZemBold() {
    infractionSource_.reset();
    eventQuery_->SetFZemSelectionActivite(nullptr);
}

bool TLinkZemBold::HasSousLecture(const TLecture& lecture) const {
    const TzemLecture* engine = liensLectures_.GetObject(&lecture);
    if (engine == nullptr) return false;
    // A pair alone is not enough: a reading decoded at its import has one before any load has
    // merged it.
    for (int i = 0; i < lectureManager_->GetSubLectureCount(); ++i)
        if (lectureManager_->GetSubLecture(i)->Lecture == engine) return true;
    return false;
}

void TLinkZemBold::DescribeModif(const TModifActiviteNew& modif, std::string& typeModif, std::string& texte) {
    DescribeModif(modif, TZoneModif::Locale, typeModif, texte);
}

void TLinkZemBold::DescribeModif(const TModifActiviteNew& modif, TZoneModif zone, std::string& typeModif, std::string& texte) {
    DescribeModif(modif.GetchaineModifTXT(), modif.GetEventAvant_Equipage(), modif.GetEventAvant_HorsChampsType(),
                  modif.GetEventAvant_TypeActivite(), modif.GetEventAvant_EndDateGMT(),
                  modif.GetEventAvant_StartDateGMT(), typeModif, texte, zone);
}

bool TLinkZemBold::RecalcActivites() {
    const bool normal = GetLienZemBoldShell().ParametresPays().CP_FerryTrainNormal;
    bool changed = false;
    // The check stands left of the ||, so every list is re-evaluated even after one has changed.
    for (int i = 0; i < lectureManager_->GetEventListCount(); ++i)
        changed = lectureManager_->GetEventList(i).CheckReposFerryTrain(normal) || changed;
    return changed;
}

int TLinkZemBold::CompareByDate(const TLecture& a, const TLecture& b) {
    // Dates count in days of 86400000 ms; rounding to whole milliseconds makes two starts that
    // differ only by floating-point noise compare equal.
    const auto ms = [](const TLecture& l) { return std::llround(l.GetactivityStartDate() * 86400000.0); };
    const long long da = ms(a);
    const long long db = ms(b);
    return da < db ? -1 : da > db ? 1 : 0;
}

void TLinkZemBold::Remplissage(TzemAnalyse* analyse) {
    // The manager's sub-readings are copied to the model before they are cleared, because
    // AjouteAuManager refills the manager from those copies.
    UpdateSousLecture();
    lectureManager_->ClearSubLectures();
    MarqueLecturesIncluses();
    for (TLecture* lecture : LecturesTriees()) {
        if (lecture->GetIgnoreArchive()) continue;
        // A reading paired by an earlier load or by AjouteLectureDecodee is reused as it is,
        // without decoding.
        TzemLecture* engine = liensLectures_.GetObject(lecture);
        if (engine == nullptr) engine = &Convertit(*lecture, analyse);
        AjouteAuManager(*lecture, *engine);
    }
    // The replay rebuilds the merged lists, so it waits until every reading that is kept has
    // reached the manager.
    ReapplyModifs();
    UpdateSousLecture();
}

// A card or vehicle-unit reading that another one strictly encloses is left out.
void TLinkZemBold::MarqueLecturesIncluses() {
    auto& lectures = controlable_.GetrLecture();
    for (TLecture* i : lectures) {
        const std::string type = i->GetSourceType();
        // Only the first letter counts: CC, CF and TT can be left out, MV cannot. The enclosing
        // reading may be of any type, and the mark is only set here, never cleared.
        if (type.empty() || (type[0] != 'C' && type[0] != 'T')) continue;
        for (TLecture* j : lectures)
            if (j != i && j->GetactivityStartDate() < i->GetactivityStartDate() &&
                j->GetactivityEndDate() > i->GetactivityEndDate())
                i->SetIgnoreArchive(true);
    }
}

std::vector<TLecture*> TLinkZemBold::LecturesTriees() const {
    auto& lectures = controlable_.GetrLecture();
    // The sort reorders the controlable's own list, even from this const method; the vector
    // returned is a copy in that order.
    lectures.Sort(CompareByDate);
    return lectures.ToVector();
}

TzemLecture& TLinkZemBold::Convertit(TLecture& lecture, TzemAnalyse* analyse) {
    auto engine = std::make_unique<TzemLecture>();
    for (TPreModifyActivity* pre : lecture.GetrPreModifyActivity()) {
        auto period = std::make_unique<TPreModifyPeriod>();
        period->DateDebut = pre->GetStartDateGMT();
        period->DateFin = pre->GetEndDateGMT();
        // The shift is in days: 1 day, 6 hours and 36 minutes give 1 + 0.25 + 0.025 = 1.275. The
        // divisors are doubles because 6 / 24 in integers would be 0.
        period->Decalage = pre->GetDecalageJour() + pre->GetDecalageHeure() / 24.0 + pre->GetDecalageMinute() / 1440.0;
        engine->GetPreModifyPeriods().Add(std::move(period));
    }
    lecture.ConvertData(lecture.GetDataBinary(), engine.get(), analyse);
    CompleteConducteur(lecture, *engine);
    // Taken before the move empties the pointer; the reading itself stays at the same address, now
    // owned by its pair.
    TzemLecture& result = *engine;
    liensLectures_.Add(std::move(engine), &lecture);
    return result;
}

void TLinkZemBold::AjouteLectureDecodee(std::unique_ptr<TzemLecture> engine, TLecture& lecture) {
    CompleteConducteur(lecture, *engine);
    liensLectures_.Add(std::move(engine), &lecture);
}

// A driver's card expiry only rises; a manual entry gets the stored comments.
void TLinkZemBold::CompleteConducteur(TLecture& lecture, const TzemLecture& engine) {
    auto* conducteur = dynamic_cast<TConducteur*>(&controlable_);
    if (conducteur == nullptr) return;
    TsourceSpecificInfo* info = engine.GetsourceSpecificInfos();
    if (auto* carte = dynamic_cast<TsourceSpecificInfoCarte1B*>(info)) {
        // An equal or earlier expiry changes nothing; a later one updates the date and its text
        // together, so that they agree.
        if (carte->cardExpiryDate > conducteur->GetDCDateFinValidite_DATE()) {
            conducteur->SetDCDateFinValidite_DATE(carte->cardExpiryDate);
            conducteur->SetDCDateFinValidite(DateText(carte->cardExpiryDate));
        }
    } else if (auto* manuelle = dynamic_cast<TsourceSpecificInfoSaisieManuelle*>(info)) {
        manuelle->CommentDriver = lecture.GetCommentDriver();
        manuelle->CommentController = lecture.GetCommentController();
    }
}

void TLinkZemBold::AjouteAuManager(TLecture& lecture, TzemLecture& engine) {
    auto& sous = lecture.GetrSousLecture();
    // Without recorded sub-readings the manager gets the whole reading and works them out;
    // otherwise the recorded offsets and spans are put back as they stand, which keeps the result
    // of the earlier merge.
    if (sous.Count() == 0) {
        lectureManager_->AddLecture(&engine, true);
        return;
    }
    for (TSousLecture* s : sous)
        lectureManager_->AddSubLectureObject(
            std::make_unique<TzemSubLecture>(&engine, s->GetDateOffset(), s->GetStartDateGMT(), s->GetEndDateGMT()));
}

void TLinkZemBold::UpdateSousLecture() {
    for (TLecture* lecture : controlable_.GetrLecture()) {
        const TzemLecture* engine = liensLectures_.GetObject(lecture);
        // The loop walks a copy of the list, since deleting an item may change the list itself.
        for (TSousLecture* old : lecture->GetrSousLecture().ToVector()) old->Delete();
        for (int i = 0; i < lectureManager_->GetSubLectureCount(); ++i) {
            const TzemSubLecture& sub = *lectureManager_->GetSubLecture(i);
            if (engine == nullptr || sub.Lecture != engine) continue;
            TSousLecture& s = lecture->GetrSousLecture().AddNew();
            s.SetDateOffset(sub.Decalage);
            s.SetStartDateGMT(sub.DateDebut);
            s.SetEndDateGMT(sub.DateFin);
        }
    }
}

void InstallLinkZemBold() {
    // The lambda captures nothing, so it can be kept for the whole run. Each link holds a
    // reference to its controlable, which must therefore outlive it.
    SetControlableLinkFactory([](TControlable& c) { return std::make_unique<TLinkZemBold>(c); });
}

}  // namespace karvelon
