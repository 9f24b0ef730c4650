#pragma once
// The report data connection over model lists: one row per element of a list, each field computed
// from a member path of the row's element (or a C++ function of the row) and published with its
// display text.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/framework/zemModelHandles.h"
#include "model/framework/zemModelObject.h"
#include "shell/report/uReportConnection.h"

namespace karvelon {

class TModelListHandle;
class TAbstractRvBoldConnection;
class TrvBoldField;

enum TrvBoldFieldType { bftString, bftCurrency, bftDateTime, bftInteger, bftFloat, bftBoolean, bftImageBMP };
enum TrvListSource { rlsExternalList, rlsNoList_UseOCLVarsOnly };
enum TFakeDataRowCount { bfdDoNotFake, bfdMeanStdDev, bfdExactCount };
enum TrvBoldDefaultWith { rvdNow, rvdDefaultDate, rvdInvalidDateString };

// ---- the lists a connection walks ----

class IListeRapport {
public:
    virtual ~IListeRapport();
    // Read the list again (at each opening of the connection).
    virtual void Rafraichit() {}
    virtual int Count() const = 0;
    virtual TModelObject* At(int index) const = 0;
    virtual int CurrentIndex() const = 0;
    virtual void SetCurrentIndex(int index) = 0;
    // Holds the current element: the root of the detail lists.
    virtual TModelReferenceHandle& CurrentHandle() = 0;
    // Tells its observers when it is destroyed.
    virtual ISubject& Sujet() = 0;
};

// A form's list handle.
class TListeHandleRapport final : public IListeRapport {
public:
    explicit TListeHandleRapport(TModelListHandle& handle) : handle_(handle) {}
    int Count() const override;
    TModelObject* At(int index) const override;
    int CurrentIndex() const override;
    void SetCurrentIndex(int index) override;
    TModelReferenceHandle& CurrentHandle() override;
    ISubject& Sujet() override;

private:
    TModelListHandle& handle_;
};

// A list computed from a root handle's object by a function (role, order, filter, first element),
// read again at each opening; an explicit list of objects may replace it for a while.
class TListeRapport final : public TModelSubject, public IListeRapport {
public:
    using TCalcul = std::function<std::vector<TModelObject*>(TModelObject& racine)>;
    using TCalculEspace = std::function<std::vector<TModelObject*>(TModelSpace& espace)>;
    // Without a root the function receives nothing and the list is empty.
    TListeRapport(TModelReferenceHandle* racine, TCalcul calcul);
    // A list of a whole space (nullptr: empty).
    TListeRapport(TModelSpace* espace, TCalculEspace calcul);

    void SetRacine(TModelReferenceHandle* racine) { racine_ = racine; }
    // An order and a filter over what the function gives (empty: its list as it is).
    struct TTriFiltre {
        std::function<bool(const TModelObject& a, const TModelObject& b)> Ordre;
        std::function<bool(const TModelObject& objet)> Filtre;
    };
    const TTriFiltre& TriFiltre() const { return triFiltre_; }
    void SetTriFiltre(TTriFiltre triFiltre) { triFiltre_ = std::move(triFiltre); }
    void Attache(std::vector<TModelObject*> objets);
    void Detache();

    void Rafraichit() override;
    int Count() const override { return static_cast<int>(objets_.size()); }
    TModelObject* At(int index) const override;
    int CurrentIndex() const override { return courant_; }
    void SetCurrentIndex(int index) override;
    TModelReferenceHandle& CurrentHandle() override { return courante_; }
    ISubject& Sujet() override { return *this; }

private:
    std::vector<TModelObject*> TrieFiltre(std::vector<TModelObject*> objets) const;

    TModelReferenceHandle* racine_ = nullptr;
    TCalcul calcul_;
    TModelSpace* espace_ = nullptr;
    TCalculEspace calculEspace_;
    TTriFiltre triFiltre_;
    std::optional<std::vector<TModelObject*>> attachee_;
    std::vector<TModelObject*> objets_;
    int courant_ = -1;
    TModelReferenceHandle courante_;
};

// ---- fields ----

// What an expression gave: nothing (the default), or a value with the name of its type.
struct TResultatExpression {
    bool Trouve = false;
    TModelValue Valeur;
    std::string NomType;
};
// A value of a computed field; std::monostate gives the field's default.
using TValeurCalculee = TModelValue;
using TCalculChamp = std::function<TValeurCalculee(TModelObject* element, const TAbstractRvBoldConnection& connexion)>;

class TrvBoldFieldProperties {
public:
    virtual ~TrvBoldFieldProperties();
    virtual void CalcValue(TrvBoldField& champ, const TResultatExpression& resultat) = 0;
    virtual void PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) = 0;
    // The report engine's type code and the width declared.
    virtual int DataType() const = 0;
    virtual int Width() const = 0;
    // The layer's type of the column.
    virtual std::string TypeColonne() const = 0;
    virtual void Efface() = 0;

protected:
    // The error of a value the field's type can't take.
    [[noreturn]] static void TypeRefuse(const TResultatExpression& resultat);
};

class TrvBoldStringFieldProperties final : public TrvBoldFieldProperties {
public:
    std::string DefaultValue;
    int Length = 100;
    std::string Value;
    void CalcValue(TrvBoldField& champ, const TResultatExpression& resultat) override;
    void PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) override;
    int DataType() const override { return 0; }
    int Width() const override { return Length; }
    std::string TypeColonne() const override { return "string"; }
    void Efface() override { Value.clear(); }
};

class TrvBoldCurrencyFieldProperties final : public TrvBoldFieldProperties {
public:
    TCurrency DefaultValue;
    std::string FormatString = "$,0.00";
    double FakeData_Mean = 10;
    double FakeData_StdDev = 1.0;
    TCurrency Value;
    void CalcValue(TrvBoldField& champ, const TResultatExpression& resultat) override;
    void PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) override;
    int DataType() const override { return 4; }
    int Width() const override { return 8; }
    std::string TypeColonne() const override { return "float"; }
    void Efface() override { Value = {}; }
};

class TrvBoldIntegerFieldProperties final : public TrvBoldFieldProperties {
public:
    std::int32_t DefaultValue = 0;
    double FakeData_Mean = 10;
    double FakeData_StdDev = 1.0;
    std::int32_t Value = 0;
    void CalcValue(TrvBoldField& champ, const TResultatExpression& resultat) override;
    void PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) override;
    int DataType() const override { return 1; }
    int Width() const override { return 4; }
    std::string TypeColonne() const override { return "integer"; }
    void Efface() override { Value = 0; }
};

class TrvBoldFloatFieldProperties final : public TrvBoldFieldProperties {
public:
    double DefaultValue = 0;
    std::string FormatString;
    double FakeData_Mean = 10.0;
    double FakeData_StdDev = 1.0;
    double Value = 0;
    void CalcValue(TrvBoldField& champ, const TResultatExpression& resultat) override;
    void PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) override;
    int DataType() const override { return 3; }
    int Width() const override { return 8; }
    std::string TypeColonne() const override { return "float"; }
    void Efface() override { Value = 0; }
};

class TrvBoldDateTimeFieldProperties final : public TrvBoldFieldProperties {
public:
    TrvBoldDateTimeFieldProperties();
    TDateTime DefaultDate = 0;
    TrvBoldDefaultWith DefaultWith = rvdNow;
    std::string InvalidDateString = "Invalid Date";
    std::string FormatString = "mm/dd/yyyy h:mm:ss AM/PM";
    TDateTime FakeData_Mean;  // the creation time
    double FakeData_StdDev = 1.0;
    TDateTime Value = 0;
    bool ValueFound = false;
    void CalcValue(TrvBoldField& champ, const TResultatExpression& resultat) override;
    void PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) override;
    int DataType() const override { return 8; }
    int Width() const override { return 8; }
    std::string TypeColonne() const override { return "datetime"; }
    void Efface() override {
        Value = 0;
        ValueFound = false;
    }
    TDateTime Defaut() const;
};

class TrvBoldBooleanFieldProperties final : public TrvBoldFieldProperties {
public:
    bool DefaultValue = false;
    std::string TrueText = "True";
    std::string FalseText = "False";
    int FakeData_PercentTrue = 50;
    bool Value = false;
    void CalcValue(TrvBoldField& champ, const TResultatExpression& resultat) override;
    void PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) override;
    int DataType() const override { return 2; }
    int Width() const override { return 4; }
    std::string TypeColonne() const override { return "boolean"; }
    void Efface() override { Value = false; }
};

// The picture's bytes are kept until the next row.
class TrvBoldImageBMPFieldProperties final : public TrvBoldFieldProperties {
public:
    std::vector<std::uint8_t> Image;
    void CalcValue(TrvBoldField& champ, const TResultatExpression& resultat) override;
    void PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) override;
    int DataType() const override { return 11; }
    int Width() const override { return 0; }
    std::string TypeColonne() const override { return "image"; }
    void Efface() override { Image.clear(); }
};

class TrvBoldField {
public:
    using TPublishEvent = std::function<void(TrvBoldField& champ, TModelObject* element, TAbstractRvBoldConnection& connexion)>;
    using TCalcValueEvent = std::function<TValeurCalculee(TrvBoldField& champ, TModelObject* element)>;

    explicit TrvBoldField(TAbstractRvBoldConnection& connexion);

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string nom) { fieldName_ = std::move(nom); }
    TrvBoldFieldType FieldType() const { return fieldType_; }
    void SetFieldType(TrvBoldFieldType type) { fieldType_ = type; }
    const std::string& Expression() const { return expression_; }
    // An empty FieldName is derived from the expression.
    void SetExpression(std::string expression);
    // A computed field: the function gives the value; the text names it.
    void SetCalcul(std::string expression, TCalculChamp calcul);
    // "FieldName [bftString: 100] = Expression".
    std::string DisplayName() const;

    std::string FieldDescription;
    std::string FullName;
    bool Enabled = true;
    bool EvalInPS = false;
    TPublishEvent OnOverridePublishFieldDef;
    TPublishEvent OnOverridePublishValue;
    TCalcValueEvent OnOverrideCalcValue;

    TrvBoldStringFieldProperties StringFieldProperties;
    TrvBoldCurrencyFieldProperties CurrencyFieldProperties;
    TrvBoldIntegerFieldProperties IntegerFieldProperties;
    TrvBoldFloatFieldProperties FloatFieldProperties;
    TrvBoldDateTimeFieldProperties DateTimeFieldProperties;
    TrvBoldBooleanFieldProperties BooleanFieldProperties;
    TrvBoldImageBMPFieldProperties ImageBMPFieldProperties;
    // The properties of the field's type.
    TrvBoldFieldProperties& Properties();

    bool ValueCalculated() const { return calcule_; }
    void ClearValue();
    void CalcValue();
    void PublishValue();
    // The field's column, as declared to the layer.
    TChampConnexion Colonne();

private:
    TResultatExpression Evalue(TModelObject* element) const;

    TAbstractRvBoldConnection& connexion_;
    std::string fieldName_;
    TrvBoldFieldType fieldType_ = bftString;
    std::string expression_;
    TCalculChamp calcul_;
    bool calcule_ = false;
};

// The shortest decimal form of a number, with the settings' decimal separator.
std::string TexteDecimal(double valeur);

// The field name an expression gives: each of ( ) - . > becomes "_", the first letter upper case.
std::string NomChampDeExpression(const std::string& expression);

class TrvBoldFieldDefs {
public:
    explicit TrvBoldFieldDefs(TAbstractRvBoldConnection& connexion) : connexion_(connexion) {}
    TrvBoldField& Add();
    // Adds a field of that type over a member path (or a computed field's text).
    TrvBoldField& Add(const std::string& expression, TrvBoldFieldType type = bftString);
    int Count() const { return static_cast<int>(champs_.size()); }
    TrvBoldField& operator[](int index) const { return *champs_.at(static_cast<std::size_t>(index)); }
    TrvBoldField* FindField(const std::string& nom) const;
    auto begin() const { return champs_.begin(); }
    auto end() const { return champs_.end(); }

private:
    TAbstractRvBoldConnection& connexion_;
    std::vector<std::unique_ptr<TrvBoldField>> champs_;
};

// The messages of a run that goes on (an image that could not be written); empty: none shown.
using TNotificationRapport = std::function<void(const std::string& message)>;
void SetNotificationRapport(TNotificationRapport notification);
const TNotificationRapport& NotificationRapport();

class TAbstractRvBoldConnection : public IReportConnection, private IObserver {
public:
    TAbstractRvBoldConnection();
    ~TAbstractRvBoldConnection() override;
    TAbstractRvBoldConnection(const TAbstractRvBoldConnection&) = delete;
    TAbstractRvBoldConnection& operator=(const TAbstractRvBoldConnection&) = delete;

    // The list walked: a form's list handle, or a report list (not owned; forgotten when destroyed).
    void SetExternalBoldHandle(TModelListHandle* handle);
    void SetListe(IListeRapport* liste);
    IListeRapport* Liste() const { return liste_; }
    TModelObject* CurrentElement() const;

    TrvBoldFieldDefs& BoldFieldDefs() { return champs_; }
    TrvListSource ListSource() const { return listSource_; }
    void SetListSource(TrvListSource source);  // "Unrecognized ListSource property"
    bool Enabled = true;
    // Values the computed fields may read.
    std::map<std::string, TModelValue> Variables;

    // Sample rows of a designer: stored, never used at run time.
    TFakeDataRowCount FakeDataRowCount() const { return fakeDataRowCount_; }
    void SetFakeDataRowCount(TFakeDataRowCount mode) { fakeDataRowCount_ = mode; }
    int FakeDataRowsExactCount() const { return fakeExact_; }
    void SetFakeDataRowsExactCount(int nombre);
    double FakeDataRowsMean() const { return fakeMean_; }
    void SetFakeDataRowsMean(double moyenne);
    double FakeDataRowsStdDev() const { return fakeStdDev_; }
    void SetFakeDataRowsStdDev(double ecart);

    // The engine's events.
    std::function<void(TAbstractRvBoldConnection&)> OnOpen;
    std::function<void(TAbstractRvBoldConnection&)> OnFirst;
    std::function<void(TAbstractRvBoldConnection&, bool& eof)> OnEOF;
    std::function<void(TAbstractRvBoldConnection&)> OnGetCols;
    std::function<void(TAbstractRvBoldConnection&)> OnGetRow;
    std::function<void(TAbstractRvBoldConnection&, bool& valide)> OnValidateRow;

    int RowIndex() const { return rowIndex_; }
    int RowCount() const { return rowCount_; }
    int CalcRowCount() const;

    // What the column list and the row publish.
    void WriteFieldDef(TChampConnexion colonne);
    void WriteText(const std::string& champ, std::string texte);
    void WriteImage(const std::string& champ, std::vector<std::uint8_t> octets);

    // ---- IReportConnection ----
    void Open() override;
    void First() override;
    void Next() override;
    bool Eof() const override;
    std::vector<TChampConnexion> Fields() const override;
    std::string DisplayText(const std::string& field) const override;
    std::vector<std::uint8_t> ImageBytes(const std::string& field) const override;
    void Restore() override;

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;
    void Oublie();
    void ClearValues();
    bool RowValide();
    void PasseInvalides();
    void GetRow();
    void CalculeLigneCourante();

    TrvBoldFieldDefs champs_;
    IListeRapport* liste_ = nullptr;
    std::unique_ptr<TListeHandleRapport> adaptateur_;
    TrvListSource listSource_ = rlsExternalList;
    TFakeDataRowCount fakeDataRowCount_ = bfdDoNotFake;
    int fakeExact_ = 0;
    double fakeMean_ = 10;
    double fakeStdDev_ = 1.0;
    int rowIndex_ = 0;
    int rowCount_ = 0;
    bool ouverte_ = false;
    // The values are those of the walk's row; else the list's current element is computed when read.
    bool ligneCalculee_ = false;
    TModelObject* elementSauve_ = nullptr;
    bool detruite_ = false;
    mutable std::vector<TChampConnexion>* colonnes_ = nullptr;
    std::map<std::string, std::string> textes_;
    std::map<std::string, std::vector<std::uint8_t>> images_;
};

class TRvBoldConnection final : public TAbstractRvBoldConnection {};

}  // namespace karvelon
