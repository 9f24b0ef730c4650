#pragma once
// What the disc-reading program shows of a disc and keeps of it beside the reading: the trace
// display at the stages the G flags ask for, and the stored disc images (".zem") that stand in
// for the scanner or keep a reading. The program calls them; the null ones do nothing.
#include <string>

#include "scanner-console/lecture/TablesLecture.h"

namespace karvelon::lecture {

enum class TEtapeAffichage {
    Lecture,     // after the reading ("I")
    Seuillage,   // after the thresholding ("S")
    Passe1,      // after each band-width pass ("A")
    Passe2,
    Classement,  // after the classification ("A")
    Ecriture,    // after the writing ("K")
};

class IAffichageTraces {
public:
    virtual ~IAffichageTraces() = default;
    // Before the first stage: the data folder, whether the disc has a 4S trace, and the display
    // threshold of the full-resolution traces (-1: none).
    virtual void Prepare(const std::string& /*dossierDonnees*/, bool /*avec4S*/, int /*seuilAffichage*/) {}
    // Shows the traces of the tables at a stage.
    virtual void Montre(TEtapeAffichage etape, const TTablesLecture& tables) = 0;
    // Closes the display when it is open.
    virtual void Ferme() = 0;
};

class TAffichageNul : public IAffichageTraces {
public:
    void Montre(TEtapeAffichage, const TTablesLecture&) override {}
    void Ferme() override {}
};

class IImagesDisque {
public:
    virtual ~IImagesDisque() = default;
    // G flag "L", at the start: asks for a stored image; true when one is open, to be loaded in
    // place of the reading.
    virtual bool Choisit() = 0;
    // Loads the image chosen into the tables, its sensors counted into the histograms; false when
    // the image is incorrect.
    virtual bool Charge(TTablesLecture& tables) = 0;
    // G flag "E", after the reading: stores the tables read with the run's parameter text; false
    // when the image could not be written.
    virtual bool Stocke(const TTablesLecture& tables, bool avec4S, const std::string& texte) = 0;
    // The display threshold asked with the choice; -1: none.
    virtual int SeuilAffichage() const { return -1; }
};

class TImagesNulles : public IImagesDisque {
public:
    bool Choisit() override { return false; }
    bool Charge(TTablesLecture&) override { return true; }
    bool Stocke(const TTablesLecture&, bool, const std::string&) override { return true; }
};

}  // namespace karvelon::lecture
