/*
 * Builds a driver's control around a real TLinkZemBold and a shell whose answers are plain fields,
 * so that tests can load activity scripts and look at the merged result. Charge turns a script
 * into a reading, attaches it to the link and runs Remplissage; Dump and Activite then read event
 * list 0 of the link. The shell pointer and the regulation flag are global, so the constructor
 * sets them and the destructor resets them. Modification lines that the load has to replay must be
 * set before Charge.
 */
#pragma once
// A driver of a control whose link is a TLinkZemBold, a reference space and the link's shell of
// the test's own; readings given as event scripts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/control/tests/ControleFixture.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/reference/BusinessClassesPyx.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::controltest {

class TFakeLienShell : public ILienZemBoldShell {
public:
    TModelSpace* ReferenceSpace = nullptr;
    int Edition = 0;
    bool MiseAuPoint = false;
    bool GraviteEU = false;
    TParametresPaysLien Pays;
    std::string Programme;  // the program's folder
    // Mutable because Sablier is const in the interface; keeps the on and off calls in order.
    mutable std::vector<bool> Sabliers;

    TModelSpace* Reference() const override { return ReferenceSpace; }
    int GetModeApplication() const override { return Edition; }
    bool IsModeMiseAuPoint() const override { return MiseAuPoint; }
    bool GraviteEUApplicable() const override { return GraviteEU; }
    TParametresPaysLien ParametresPays() const override { return Pays; }
    std::string RepertoireExecutable() const override { return Programme; }
    void Sablier(bool actif) const override { Sabliers.push_back(actif); }
};

class LinkTest : public ControleTest {
protected:
    LinkTest() : reference(ModelPyx()) {
        InstallLinkZemBold();
        reference.Activate();
        lienShell.ReferenceSpace = &reference;
        SetLienZemBoldShell(&lienShell);
        SetReglementationEnVigueur(false);
        conducteur.SetrControle(&controle);
    }
    // The shell pointer must be cleared here, as lienShell is a member and is destroyed right
    // after this body.
    ~LinkTest() override {
        SetLienZemBoldShell(nullptr);
        SetReglementationEnVigueur(false);
        SetControlableLinkFactory({});
        reference.Deactivate();
    }

    TLinkZemBold& Link() { return conducteur.GetrLinkZemBold(); }
    TEventList& Merged() { return Link().LectureManager().GetEventList(0); }
    // The merged activities within the base day.
    std::string Dump() {
        TEventList jour(false);
        // An event counts only when it lies wholly between base and base + 1: one that crosses
        // midnight is left out, not cut.
        for (int i = 0; i < Merged().GetCount(); ++i)
            if (TEventZEM* e = Merged().GetItem(i); e->GetstartDateGMT() >= base && e->GetendDateGMT() <= base + 1)
                jour.Add(e);
        return testing::DumpEvents(jour, base);
    }

    // A driver-card reading of the script, loaded through Remplissage.
    void Charge(const std::string& script) {
        auto engine = std::make_unique<TzemLecture>();
        engine->SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoCarte1B>());
        testing::ParseEvents("base " + baseText + "\n" + script, engine->Getevents());
        engine->Getevents().Sort();
        engine->Getevents().LinkActivites(-1);
        TLecture& lecture = conducteur.GetrLecture().AddNew();
        lecture.SetSourceType("CC");
        Link().LiensLectures().Add(std::move(engine), &lecture);
        conducteur.Remplissage(&analyse);
    }
    TEventActivite* Activite(const std::string& time) {
        // The ID searched is the UTC start in minutes. Copies made by a modification have IDs of
        // their own and are not found this way.
        return Merged().FindActiviteByID(MinuteNumber(testing::ScriptTime(time, base)));
    }

    TModelSpace reference;
    TFakeLienShell lienShell;
    TzemAnalyse analyse;
    TControle& controle = NouveauControle();
    TConducteur& conducteur = space.Create<TConducteur>();
    std::string baseText = "2014-03-15";
    TDateTime base = EncodeDate(2014, 3, 15);
};

}  // namespace karvelon::controltest
