/*
 * Declares an abstract interface and an implementation that forwards to the real source.
 * Parameters, versions and insertions come back by value, so a caller changes its own copy and
 * must hand the change back through SetParamsInSlot or SelectionneInsertion for the key's side to
 * know of it.
 */
#pragma once
// What the download key's dialogs ask of the key's source, so that they can be driven without
// a key; TRuxFlashCleSource is the face of the real source.
#include <string>
#include <vector>

#include "acquisition/serial/uClassesRuxFlash.h"

namespace karvelon::acquisition {

// Declaring the name is enough here, as the class below just stores a reference; the full
// definition is needed where its members are called.
class TZem_Source1BRuxFlash;

class IRuxFlashCle {
public:
    // Virtual so that an implementation can be destroyed through a pointer to the interface.
    virtual ~IRuxFlashCle();
    virtual TRuxFlashParams ParamsInSlot() = 0;
    virtual void SetParamsInSlot(const TRuxFlashParams& params) = 0;
    virtual std::vector<std::string> ListVersionFirmware() = 0;
    virtual bool DemandeEcritureParametres() = 0;
    virtual void DemandeEffacement() = 0;
    virtual void DemandeMiseAJour(const std::string& version) = 0;
    virtual bool EstLibre() = 0;
    virtual int PourcentageProg() = 0;
    virtual bool ExecuteUpdate() = 0;
    virtual void SetExecuteUpdate(bool on) = 0;
    virtual void SetAutorisationExecuteUpdate(bool on) = 0;
    virtual std::vector<TResumeInsertion> ListeInsertions() = 0;
    virtual void SelectionneInsertion(int index, bool selection) = 0;
};

class TRuxFlashCleSource final : public IRuxFlashCle {
public:
    explicit TRuxFlashCleSource(TZem_Source1BRuxFlash& source) : source_(source) {}
    TRuxFlashParams ParamsInSlot() override;
    void SetParamsInSlot(const TRuxFlashParams& params) override;
    std::vector<std::string> ListVersionFirmware() override;
    bool DemandeEcritureParametres() override;
    void DemandeEffacement() override;
    void DemandeMiseAJour(const std::string& version) override;
    bool EstLibre() override;
    int PourcentageProg() override;
    bool ExecuteUpdate() override;
    void SetExecuteUpdate(bool on) override;
    void SetAutorisationExecuteUpdate(bool on) override;
    std::vector<TResumeInsertion> ListeInsertions() override;
    void SelectionneInsertion(int index, bool selection) override;

private:
    // Not owned: the source must outlive this object. Being a reference, it cannot be pointed at
    // another source later.
    TZem_Source1BRuxFlash& source_;
};

}  // namespace karvelon::acquisition
