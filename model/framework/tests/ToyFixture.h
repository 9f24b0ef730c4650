#pragma once
// A fresh active space of the toy model, with the derivation counters reset.
#include <gtest/gtest.h>

#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {

class ToyTest : public ::testing::Test {
protected:
    ToyTest() : space(ToyModel()) {
        ToyCounters() = TToyCounters{};
        ToyClock() = 0;
        space.Activate();
    }

    // A case file with two people, the first with two fines.
    TDossier& FilledDossier() {
        TDossier& dossier = space.Create<TDossier>();
        dossier.SetTitre("Contrôle A");
        TPersonne& martin = dossier.GetrPersonne().AddNew();
        martin.SetNom("Martin");
        martin.SetPrenom("Paul");
        martin.GetrAmende().AddNew().SetCode(12);
        martin.GetrAmende().AddNew().SetCode(7);
        TPersonne& durand = dossier.GetrPersonne().AddNew();
        durand.SetNom("Durand");
        durand.SetPrenom("Anne");
        return dossier;
    }

    // Counts the notifications of one subject, from its construction to its end.
    struct Watch : IObserver {
        explicit Watch(ISubject& subject) : Subject(&subject) { subject.Attach(this); }
        ~Watch() override {
            if (Subject != nullptr) Subject->Detach(this);
        }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        void Update(ISubject*, TSubjectStatus* status) override {
            if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
                Subject = nullptr;
                ++Removals;
            } else {
                ++Changes;
            }
        }
        ISubject* Subject;
        int Changes = 0;
        int Removals = 0;
    };

    TModelSpace space;
};

}  // namespace karvelon::toy
