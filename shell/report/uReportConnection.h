#pragma once
// The data connections of the reports: what a data band walks, row by row.
#include <cstdint>
#include <string>
#include <vector>

namespace karvelon {

struct TChampConnexion {
    std::string Nom;
    std::string Type = "string";  // "string", "datetime", "integer", "float", "boolean", "image"
    int Largeur = 0;
};

// A connection is bound to a report by name for one run (the report does not own it). A master
// band opens it, goes to the first row and walks to the end; a detail band's connection is opened
// again for every row of its master. Restore runs at the end of every run, also a failed one.
class IReportConnection {
public:
    virtual ~IReportConnection() = default;
    virtual void Open() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual std::vector<TChampConnexion> Fields() const = 0;
    // The current row's display text of the field; empty for an unknown field.
    virtual std::string DisplayText(const std::string& field) const = 0;
    // The current row's picture (file bytes of any format Qt reads); empty for none.
    virtual std::vector<std::uint8_t> ImageBytes(const std::string& field) const = 0;
    virtual void Restore() = 0;
};

// A connection over rows of texts, one text per field in field order.
class TConnexionLignes : public IReportConnection {
public:
    using TLigne = std::vector<std::string>;

    explicit TConnexionLignes(std::vector<TChampConnexion> champs, std::vector<TLigne> lignes = {});
    // Same fields, text type and no width given.
    static TConnexionLignes Textes(const std::vector<std::string>& noms, std::vector<TLigne> lignes = {});

    void AjouteLigne(TLigne ligne) { lignes_.push_back(std::move(ligne)); }
    const std::vector<TLigne>& Lignes() const { return lignes_; }
    int Courante() const { return courante_; }

    void Open() override { courante_ = 0; }
    void First() override { courante_ = 0; }
    void Next() override;
    bool Eof() const override { return courante_ >= static_cast<int>(lignes_.size()); }
    std::vector<TChampConnexion> Fields() const override { return champs_; }
    std::string DisplayText(const std::string& field) const override;
    std::vector<std::uint8_t> ImageBytes(const std::string& field) const override;
    void Restore() override { courante_ = 0; }

    // Named orders of the rows, kept for the reports that ask for them.
    void AjouteIndex(std::string nom) { index_.push_back(std::move(nom)); }
    const std::vector<std::string>& Index() const { return index_; }

private:
    int Position(const std::string& field) const;

    std::vector<std::string> index_;

    std::vector<TChampConnexion> champs_;
    std::vector<TLigne> lignes_;
    int courante_ = 0;
};

// For each field in field order, the orders F + "ASC" and F + "DSC" (without regard to case).
void AjouteIndexASCDSC(TConnexionLignes& connexion);

}  // namespace karvelon
