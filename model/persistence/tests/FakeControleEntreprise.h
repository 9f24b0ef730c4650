/*
 * Lets a test follow company-control data through a save and a reload. Constructing the space
 * registers the data class by name, so that a streamed object of that class can be recreated.
 * Adoption then points Donnees at the object with the first id, or at a new empty one.
 */
#pragma once
// A small company-control space for the tests: a data object with one streamed text, registered
// under its class name, and the control period it was given.
#include <memory>
#include <string>

#include "model/persistence/uControleEntrepriseBase.h"
#include "model/persistence/uDataModulePersistance.h"

namespace karvelon::testing {

class TFakeDonnees : public TObjectSerializable {
public:
    using TObjectSerializable::TObjectSerializable;
    std::string ClassName() const override { return "TFakeDonnees"; }
    static const TPublishedInfo& PublishedInfo() {
        static const TPublishedInfo info = TPublishedTable<TFakeDonnees>(&TObjectSerializable::PublishedInfo())
                                               .Field("Texte", TPropKind::pkString, &TFakeDonnees::Texte)
                                               .Build();
        return info;
    }
    const TPublishedInfo& Published() const override { return PublishedInfo(); }
    std::string Texte;
};

class TFakeControleEntreprise : public TControleEntrepriseBase {
public:
    TFakeControleEntreprise() { RegisterSerializableClass<TFakeDonnees>("TFakeDonnees"); }
    void AdopteDonneesControle() override {
        // The cast also gives null for an object of another class, and a new one is then created.
        Donnees = dynamic_cast<TFakeDonnees*>(FindByID(kFirstObjectID));
        if (Donnees == nullptr) Donnees = Create<TFakeDonnees>();
    }
    void SetPeriodeControle(TDateTime debut, TDateTime fin) override {
        Debut = debut;
        Fin = fin;
    }
    TFakeDonnees* Donnees = nullptr;
    // -1 means that no period was received yet; 0 would be a valid date value.
    TDateTime Debut = -1;
    TDateTime Fin = -1;
};

inline TFabriqueControleEntreprise FakeFabrique() {
    return [] { return std::make_unique<TFakeControleEntreprise>(); };
}

}  // namespace karvelon::testing
