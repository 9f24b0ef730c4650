/*
 * Feeds report bands with the rows of a model list, or with one computed row when there is no
 * list. A connection is opened, placed by First, stepped by Next until Eof and given back by
 * Restore. Each step moves the list's current element, lets the enabled fields compute a typed
 * value and publish it, and keeps the results by field name for DisplayText and ImageBytes. A
 * computed list can hang on another list's current element, so details follow their master at each
 * refresh. Event hooks can take over the computing, publishing, validating and end test.
 */
#include "forms/report/rvBoldCon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "display/core/zemListHandle.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// A function static is built on first use, so the notification can be set from any static
// initialiser. It starts empty, and callers test it before calling.
TNotificationRapport& Notification() {
    static TNotificationRapport notification;
    return notification;
}

// These names end up in the message of a refused type. The switch has no default branch, and the
// empty name after it serves a value outside the enumeration.
const char* NomTypeModele(TModelType type) {
    switch (type) {
        case TModelType::String: return "String";
        case TModelType::Integer: return "Integer";
        case TModelType::Boolean: return "Boolean";
        case TModelType::DateTime: return "DateTime";
        case TModelType::Date: return "Date";
        case TModelType::Time: return "Time";
        case TModelType::Currency: return "Currency";
        case TModelType::Float: return "Float";
        case TModelType::BlobImageBMP: return "BlobImageBMP";
        case TModelType::Role: return "Role";
    }
    return "";
}

// The type name of a computed value.
std::string NomTypeValeur(const TModelValue& valeur) {
    struct Visiteur {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(const std::string&) const { return "String"; }
        std::string operator()(std::int32_t) const { return "Integer"; }
        std::string operator()(bool) const { return "Boolean"; }
        std::string operator()(double) const { return "Float"; }
        std::string operator()(const TCurrency&) const { return "Currency"; }
        std::string operator()(const TModelBlob&) const { return "BlobImageBMP"; }
        // A null object has no class to ask, so its type name stays empty.
        std::string operator()(TModelObject* objet) const { return objet != nullptr ? objet->ClassInfo().Name() : ""; }
    };
    return std::visit(Visiteur{}, valeur);
}

// Widens integer, real and currency to one number. A boolean or a text is not taken as a number
// and gives nothing, which the numeric fields treat as a refused type.
std::optional<double> CommeNombre(const TModelValue& valeur) {
    if (const auto* entier = std::get_if<std::int32_t>(&valeur))
        return *entier;
    if (const auto* reel = std::get_if<double>(&valeur))
        return *reel;
    if (const auto* monnaie = std::get_if<TCurrency>(&valeur))
        return monnaie->AsFloat();
    return std::nullopt;
}

}  // namespace

IListeRapport::~IListeRapport() = default;
TrvBoldFieldProperties::~TrvBoldFieldProperties() = default;

std::string TexteDecimal(double valeur) {
    char tampon[64];
    // Gives the shortest text that reads back as the same number and ignores the locale, so the
    // point is the only separator to replace: 12.5 becomes "12,5" when the settings hold a comma,
    // and 3.0 becomes "3".
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    std::string texte(tampon, fin.ptr);
    const std::size_t point = texte.find('.');
    if (point != std::string::npos)
        texte.replace(point, 1, CurrentZemFormatSettings().DecimalSeparator);
    return texte;
}

void SetNotificationRapport(TNotificationRapport notification) { Notification() = std::move(notification); }
const TNotificationRapport& NotificationRapport() { return Notification(); }

// ---- lists ----

int TListeHandleRapport::Count() const { return handle_.Count(); }
TModelObject* TListeHandleRapport::At(int index) const { return handle_.At(index); }
int TListeHandleRapport::CurrentIndex() const { return handle_.CurrentIndex(); }
void TListeHandleRapport::SetCurrentIndex(int index) { handle_.SetCurrentIndex(index); }
TModelReferenceHandle& TListeHandleRapport::CurrentHandle() { return handle_.CurrentHandle(); }
ISubject& TListeHandleRapport::Sujet() { return handle_; }

// The list is computed from the value of a handle it does not own. When that handle is the current
// one of another list, this makes a detail list.
TListeRapport::TListeRapport(TModelReferenceHandle* racine, TCalcul calcul)
    : racine_(racine), calcul_(std::move(calcul)) {}

// The list is computed from the whole model space, without a root element.
TListeRapport::TListeRapport(TModelSpace* espace, TCalculEspace calcul)
    : espace_(espace), calculEspace_(std::move(calcul)) {}

// The filter runs first and also drops null entries. The sort is stable, so elements that compare
// equal keep the order in which they were computed.
std::vector<TModelObject*> TListeRapport::TrieFiltre(std::vector<TModelObject*> objets) const {
    if (triFiltre_.Filtre)
        std::erase_if(objets, [this](const TModelObject* o) { return o == nullptr || !triFiltre_.Filtre(*o); });
    if (triFiltre_.Ordre)
        std::stable_sort(objets.begin(), objets.end(),
                         [this](const TModelObject* a, const TModelObject* b) { return triFiltre_.Ordre(*a, *b); });
    return objets;
}

// The given objects replace the computed ones until Detache, taken in their order without filter
// or sort. An attached empty vector still counts as attached and gives an empty list.
void TListeRapport::Attache(std::vector<TModelObject*> objets) {
    attachee_ = std::move(objets);
    Rafraichit();
}

void TListeRapport::Detache() {
    attachee_.reset();
    Rafraichit();
}

// Rebuilds the rows from the first source that applies: the attached objects, the root's
// computation, then the space's. Only the root's computation passes through TrieFiltre. A root
// handle without a value gives no rows unless a space is set.
void TListeRapport::Rafraichit() {
    // Read before the rows are replaced, since the current element is found again by identity and
    // not by its old index.
    TModelObject* courant = CurrentHandle().Value();
    if (attachee_)
        objets_ = *attachee_;
    else if (racine_ != nullptr && racine_->Value() != nullptr && calcul_)
        objets_ = TrieFiltre(calcul_(*racine_->Value()));
    else if (espace_ != nullptr && calculEspace_)
        objets_ = calculEspace_(*espace_);
    else
        objets_.clear();
    int index = -1;
    for (int i = 0; i < Count(); ++i)
        if (objets_[static_cast<std::size_t>(i)] == courant)
            index = i;
    // With B current, a refresh from A, B, C to C, B gives index 1. If B is gone, or nothing was
    // current, the first row becomes current; an empty list keeps -1.
    SetCurrentIndex(index >= 0 || Count() == 0 ? index : 0);
    // The observers are told last, when rows and current element already agree.
    Changed();
}

TModelObject* TListeRapport::At(int index) const {
    // A bad index throws here, whereas SetCurrentIndex takes it as "no current element".
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return objets_[static_cast<std::size_t>(index)];
}

// Index and handle change together, because lists rooted on the handle see only its value. An
// index outside the rows stores -1 and puts null in the handle.
void TListeRapport::SetCurrentIndex(int index) {
    courant_ = index >= 0 && index < Count() ? index : -1;
    courante_.SetValue(courant_ >= 0 ? objets_[static_cast<std::size_t>(courant_)] : nullptr);
}

// ---- typed properties ----

void TrvBoldFieldProperties::TypeRefuse(const TResultatExpression& resultat) {
    // The message is cut to the buffer, so a very long type name is shortened and does not overrun
    // it.
    char message[256];
    std::snprintf(message, sizeof message, "SelectBoldAttribute cannot return selected type of %s",
                  resultat.NomType.c_str());
    throw EZEMException(message);
}

// The most tolerant type: it takes every kind of value but a picture. A missing value or a null
// object gives the default, and the last numeric branch is left with reals and currencies, since
// integers are caught before it.
void TrvBoldStringFieldProperties::CalcValue(TrvBoldField&, const TResultatExpression& r) {
    if (!r.Trouve) {
        Value = DefaultValue;
    } else if (const auto* texte = std::get_if<std::string>(&r.Valeur)) {
        Value = *texte;
    } else if (auto* const* objet = std::get_if<TModelObject*>(&r.Valeur)) {
        Value = *objet != nullptr ? (*objet)->AsString() : DefaultValue;
    } else if (const auto* entier = std::get_if<std::int32_t>(&r.Valeur)) {
        Value = std::to_string(*entier);
    } else if (const auto* booleen = std::get_if<bool>(&r.Valeur)) {
        Value = *booleen ? "True" : "False";
    } else if (const auto nombre = CommeNombre(r.Valeur)) {
        Value = TexteDecimal(*nombre);
    } else {
        TypeRefuse(r);
    }
}

void TrvBoldStringFieldProperties::PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) {
    connexion.WriteText(champ.FieldName(), Value);
}

// A currency value is taken as it is, without passing through a floating number; integers and
// reals are converted.
void TrvBoldCurrencyFieldProperties::CalcValue(TrvBoldField&, const TResultatExpression& r) {
    if (!r.Trouve)
        Value = DefaultValue;
    else if (const auto* monnaie = std::get_if<TCurrency>(&r.Valeur))
        Value = *monnaie;
    else if (const auto nombre = CommeNombre(r.Valeur))
        Value = TCurrency::FromFloat(*nombre);
    else
        TypeRefuse(r);
}

// Without a format the amount is written with as many decimals as it needs, so 12.5 shows one
// decimal and not two.
void TrvBoldCurrencyFieldProperties::PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) {
    connexion.WriteText(champ.FieldName(), FormatString.empty()
                                               ? TexteDecimal(Value.AsFloat())
                                               : FormatFloatZem(FormatString, Value.AsFloat(), CurrentZemFormatSettings()));
}

// Only an integer is accepted: a real or a currency is refused, not rounded.
void TrvBoldIntegerFieldProperties::CalcValue(TrvBoldField&, const TResultatExpression& r) {
    if (!r.Trouve)
        Value = DefaultValue;
    else if (const auto* entier = std::get_if<std::int32_t>(&r.Valeur))
        Value = *entier;
    else
        TypeRefuse(r);
}

void TrvBoldIntegerFieldProperties::PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) {
    connexion.WriteText(champ.FieldName(), std::to_string(Value));
}

void TrvBoldFloatFieldProperties::CalcValue(TrvBoldField&, const TResultatExpression& r) {
    if (!r.Trouve)
        Value = DefaultValue;
    else if (const auto nombre = CommeNombre(r.Valeur))
        Value = *nombre;
    else
        TypeRefuse(r);
}

void TrvBoldFloatFieldProperties::PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) {
    connexion.WriteText(champ.FieldName(), FormatString.empty()
                                               ? TexteDecimal(Value)
                                               : FormatFloatZem(FormatString, Value, CurrentZemFormatSettings()));
}

TrvBoldDateTimeFieldProperties::TrvBoldDateTimeFieldProperties() : FakeData_Mean(NowLocalDateTime()) {}

// The value used when no date was found. The zero for the invalid-date choice is only a filler,
// because PublishValue then writes InvalidDateString instead.
TDateTime TrvBoldDateTimeFieldProperties::Defaut() const {
    switch (DefaultWith) {
        case rvdNow: return NowLocalDateTime();
        case rvdDefaultDate: return DefaultDate;
        case rvdInvalidDateString: return 0;
    }
    return 0;
}

void TrvBoldDateTimeFieldProperties::CalcValue(TrvBoldField&, const TResultatExpression& r) {
    // Cleared before anything else, so that neither a default nor a refused type passes for a date
    // found in an earlier row.
    ValueFound = false;
    if (!r.Trouve) {
        Value = Defaut();
    } else if (const auto* date = std::get_if<double>(&r.Valeur)) {
        Value = *date;
        ValueFound = true;
    } else {
        TypeRefuse(r);
    }
}

void TrvBoldDateTimeFieldProperties::PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) {
    std::string texte;
    // Only the invalid-date choice shows a fixed text. The other defaults are formatted like a
    // real date, with "c" when no format is given.
    if (!ValueFound && DefaultWith == rvdInvalidDateString)
        texte = InvalidDateString;
    else
        texte = FormatDateTimeZem(FormatString.empty() ? "c" : FormatString, Value, CurrentZemFormatSettings());
    connexion.WriteText(champ.FieldName(), std::move(texte));
}

void TrvBoldBooleanFieldProperties::CalcValue(TrvBoldField&, const TResultatExpression& r) {
    if (!r.Trouve)
        Value = DefaultValue;
    else if (const auto* booleen = std::get_if<bool>(&r.Valeur))
        Value = *booleen;
    else
        TypeRefuse(r);
}

void TrvBoldBooleanFieldProperties::PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) {
    connexion.WriteText(champ.FieldName(), Value ? TrueText : FalseText);
}

// A missing picture empties the bytes, so the one of the row before is not printed again.
void TrvBoldImageBMPFieldProperties::CalcValue(TrvBoldField&, const TResultatExpression& r) {
    if (!r.Trouve)
        Image.clear();
    else if (const auto* blob = std::get_if<TModelBlob>(&r.Valeur))
        Image = blob->Bytes;
    else
        TypeRefuse(r);
}

void TrvBoldImageBMPFieldProperties::PublishValue(TrvBoldField& champ, TAbstractRvBoldConnection& connexion) {
    connexion.WriteImage(champ.FieldName(), Image);
}

// ---- fields ----

std::string NomChampDeExpression(const std::string& expression) {
    // Each listed character is replaced on its own and the first letter is raised: "a.b" becomes
    // "A_b", and "a->b" becomes "A__b" with two underscores. Other characters, spaces and quotes
    // included, stay.
    std::string nom = expression;
    for (char& c : nom)
        if (c == '(' || c == ')' || c == '-' || c == '.' || c == '>')
            c = '_';
    if (!nom.empty())
        nom[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nom[0])));
    return nom;
}

TrvBoldField::TrvBoldField(TAbstractRvBoldConnection& connexion) : connexion_(connexion) {}

void TrvBoldField::SetExpression(std::string expression) {
    expression_ = std::move(expression);
    // The name is derived only while the field has none. A later change of expression keeps the
    // old name, so layouts that refer to it still find the field.
    if (fieldName_.empty())
        fieldName_ = NomChampDeExpression(expression_);
}

// From here on the function gives the value. The expression serves for the derived name and the
// display name, and is no longer looked up in the model.
void TrvBoldField::SetCalcul(std::string expression, TCalculChamp calcul) {
    calcul_ = std::move(calcul);
    SetExpression(std::move(expression));
}

std::string TrvBoldField::DisplayName() const {
    // Indexed by the field type, so the order must follow the enumeration. A string field "Nom" of
    // length 20 on "nom" reads "Nom [bftString: 20] = nom".
    static const char* const kTypes[] = {"bftString", "bftCurrency", "bftDateTime", "bftInteger",
                                         "bftFloat",  "bftBoolean",  "bftImageBMP"};
    std::string type = kTypes[fieldType_];
    if (fieldType_ == bftString)
        type += ": " + std::to_string(StringFieldProperties.Length);
    return fieldName_ + " [" + type + "] = " + expression_;
}

// Each field holds one property object for each type and this picks the active one. Settings made
// on another type's object have no effect until the field takes that type.
TrvBoldFieldProperties& TrvBoldField::Properties() {
    switch (fieldType_) {
        case bftString: return StringFieldProperties;
        case bftCurrency: return CurrencyFieldProperties;
        case bftDateTime: return DateTimeFieldProperties;
        case bftInteger: return IntegerFieldProperties;
        case bftFloat: return FloatFieldProperties;
        case bftBoolean: return BooleanFieldProperties;
        case bftImageBMP: return ImageBMPFieldProperties;
    }
    return StringFieldProperties;
}

void TrvBoldField::ClearValue() {
    calcule_ = false;
    Properties().Efface();
}

// Finds the raw value, from the function if there is one, else along the model path. Whatever ends
// without a value comes back with Trouve false, and the typed properties then use their default.
TResultatExpression TrvBoldField::Evalue(TModelObject* element) const {
    TResultatExpression resultat;
    if (calcul_) {
        // Called with a null element when the connection has no list, so a function meant for that
        // use must allow for it.
        resultat.Valeur = calcul_(element, connexion_);
    } else if (element != nullptr && !expression_.empty()) {
        const TModelPathResult chemin = EvaluateModelPath(*element, expression_);
        // A path that leads to no member is not an error: the field gets its default.
        if (chemin.Member == nullptr)
            return resultat;
        const TModelMemberInfo& info = chemin.Member->Info();
        resultat.NomType = info.IsRole() ? info.Target().Name() : NomTypeModele(info.Type());
        if (info.IsMultiRole()) {
            // A list where a single value is asked: the default.
            return resultat;
        }
        resultat.Valeur = chemin.Object->MemberValue(chemin.Member->Index());
        // A single role that points to nothing counts as not found. The object is read from the
        // variant only once the empty case is ruled out, since the get would throw on it.
        resultat.Trouve = !std::holds_alternative<std::monostate>(resultat.Valeur) &&
                          !(info.IsRole() && std::get<TModelObject*>(resultat.Valeur) == nullptr);
        return resultat;
    } else {
        return resultat;
    }
    resultat.NomType = NomTypeValeur(resultat.Valeur);
    // A null object returned by a function still counts as found, unlike an empty role above; a
    // string field turns it into its default.
    resultat.Trouve = !std::holds_alternative<std::monostate>(resultat.Valeur);
    return resultat;
}

// The override comes first and runs even without a current element. Otherwise a list connection
// evaluates only on an element, and with none the field goes straight to its default.
void TrvBoldField::CalcValue() {
    TModelObject* element = connexion_.CurrentElement();
    TResultatExpression resultat;
    if (OnOverrideCalcValue) {
        resultat.Valeur = OnOverrideCalcValue(*this, element);
        resultat.NomType = NomTypeValeur(resultat.Valeur);
        resultat.Trouve = !std::holds_alternative<std::monostate>(resultat.Valeur);
    } else if (element != nullptr || connexion_.ListSource() == rlsNoList_UseOCLVarsOnly) {
        resultat = Evalue(element);
    }
    Properties().CalcValue(*this, resultat);
    calcule_ = true;
}

void TrvBoldField::PublishValue() {
    // The override replaces the publishing altogether: unless it writes a text or an image itself,
    // the field reads as empty.
    if (OnOverridePublishValue) {
        OnOverridePublishValue(*this, connexion_.CurrentElement(), connexion_);
        return;
    }
    Properties().PublishValue(*this, connexion_);
}

TChampConnexion TrvBoldField::Colonne() {
    TrvBoldFieldProperties& proprietes = Properties();
    return {fieldName_, proprietes.TypeColonne(), proprietes.Width()};
}

TrvBoldField& TrvBoldFieldDefs::Add() {
    // Fields are held by pointer, so a reference returned here stays valid while more fields are
    // added.
    champs_.push_back(std::make_unique<TrvBoldField>(connexion_));
    return *champs_.back();
}

TrvBoldField& TrvBoldFieldDefs::Add(const std::string& expression, TrvBoldFieldType type) {
    TrvBoldField& champ = Add();
    champ.SetFieldType(type);
    champ.SetExpression(expression);
    return champ;
}

// The comparison is exact, case included, and the first field of that name wins; null when there
// is none.
TrvBoldField* TrvBoldFieldDefs::FindField(const std::string& nom) const {
    for (const auto& champ : champs_)
        if (champ->FieldName() == nom)
            return champ.get();
    return nullptr;
}

// ---- the connection ----

TAbstractRvBoldConnection::TAbstractRvBoldConnection() : champs_(*this) {}

TAbstractRvBoldConnection::~TAbstractRvBoldConnection() {
    // Set first, so that Fields gives no more columns of its own once destruction has begun.
    detruite_ = true;
    Oublie();
}

// The detach comes before the adapter is released, because liste_ may point to that very adapter.
// The remembered element is dropped without putting the list back on it.
void TAbstractRvBoldConnection::Oublie() {
    if (liste_ != nullptr)
        liste_->Sujet().Detach(this);
    liste_ = nullptr;
    adaptateur_.reset();
    elementSauve_ = nullptr;
    ouverte_ = false;
}

// Wraps the handle in an adapter owned by the connection. The subject watched is the handle
// itself, so its removal is what Update hears of. A null handle leaves the connection without a
// list.
void TAbstractRvBoldConnection::SetExternalBoldHandle(TModelListHandle* handle) {
    Oublie();
    if (handle == nullptr)
        return;
    adaptateur_ = std::make_unique<TListeHandleRapport>(*handle);
    liste_ = adaptateur_.get();
    liste_->Sujet().Attach(this);
}

// The list stays the caller's: the connection only observes it and forgets it when its removal is
// announced.
void TAbstractRvBoldConnection::SetListe(IListeRapport* liste) {
    Oublie();
    liste_ = liste;
    if (liste_ != nullptr)
        liste_->Sujet().Attach(this);
}

// Only the removal of the list matters here. Other changes are ignored, because the rows are
// refreshed when the connection is opened or read outside a walk.
void TAbstractRvBoldConnection::Update(ISubject*, TSubjectStatus* status) {
    if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) {
        liste_ = nullptr;  // the subject is going: no detach
        adaptateur_.reset();
        elementSauve_ = nullptr;
        ouverte_ = false;
    }
}

// Null without a list, in the mode that uses none even if one is attached, and when the index is
// outside the rows.
TModelObject* TAbstractRvBoldConnection::CurrentElement() const {
    if (listSource_ != rlsExternalList || liste_ == nullptr)
        return nullptr;
    const int index = liste_->CurrentIndex();
    return index >= 0 && index < liste_->Count() ? liste_->At(index) : nullptr;
}

void TAbstractRvBoldConnection::SetListSource(TrvListSource source) {
    if (source != rlsExternalList && source != rlsNoList_UseOCLVarsOnly)
        throw EZEMException("Unrecognized ListSource property");
    listSource_ = source;
}

// The count is stored in every case, but only a positive one switches the mode; a zero or negative
// one leaves the mode as it was.
void TAbstractRvBoldConnection::SetFakeDataRowsExactCount(int nombre) {
    fakeExact_ = nombre;
    if (nombre > 0)
        fakeDataRowCount_ = bfdExactCount;
}

void TAbstractRvBoldConnection::SetFakeDataRowsMean(double moyenne) {
    // The sign is dropped for storing but still decides the mode: -5 stores 5 and leaves the mode
    // unchanged.
    fakeMean_ = std::abs(moyenne);
    if (moyenne > 0)
        fakeDataRowCount_ = bfdMeanStdDev;
}

void TAbstractRvBoldConnection::SetFakeDataRowsStdDev(double ecart) {
    // A deviation above 10 falls back to 1 and is not cut to 10: 12 gives 1, while 10 stays 10.
    fakeStdDev_ = std::abs(ecart) > 10 ? 1.0 : std::abs(ecart);
    if (ecart > 0)
        fakeDataRowCount_ = bfdMeanStdDev;
}

// A disabled connection has no row whatever its source. Without a list there is exactly one row,
// so that computed fields are printed once.
int TAbstractRvBoldConnection::CalcRowCount() const {
    if (!Enabled)
        return 0;
    if (listSource_ == rlsNoList_UseOCLVarsOnly)
        return 1;
    if (listSource_ != rlsExternalList)
        throw EZEMException("Unrecognized ListSource property");
    return liste_ != nullptr ? liste_->Count() : 0;
}

void TAbstractRvBoldConnection::WriteFieldDef(TChampConnexion colonne) {
    // Columns are collected only while Fields is running; a call at any other time is ignored.
    if (colonnes_ != nullptr)
        colonnes_->push_back(std::move(colonne));
}

void TAbstractRvBoldConnection::WriteText(const std::string& champ, std::string texte) {
    // Stored under the field name, so of two fields with one name the later published text stays.
    textes_[champ] = std::move(texte);
}

void TAbstractRvBoldConnection::WriteImage(const std::string& champ, std::vector<std::uint8_t> octets) {
    images_[champ] = std::move(octets);
}

void TAbstractRvBoldConnection::Open() {
    if (liste_ != nullptr) {
        // The element is remembered at the first opening only. Opening again before Restore, as
        // when a report walks a connection already placed on a row, would otherwise save a
        // position of the walk instead of the user's.
        if (!ouverte_)
            elementSauve_ = liste_->CurrentHandle().Value();
        ouverte_ = true;
        // Comes after the saving, because a refresh can move the current element. For a detail
        // list this computes the rows of the master's present element.
        liste_->Rafraichit();
    }
    rowIndex_ = 0;
    rowCount_ = CalcRowCount();
    if (OnOpen)
        OnOpen(*this);
}

void TAbstractRvBoldConnection::ClearValues() {
    for (const auto& champ : champs_)
        champ->ClearValue();
    textes_.clear();
    images_.clear();
}

bool TAbstractRvBoldConnection::RowValide() {
    // A row is valid unless the event says otherwise.
    bool valide = true;
    if (OnValidateRow)
        OnValidateRow(*this, valide);
    return valide;
}

// Moves to the row and computes it, passing over the rows the validate event refuses.
void TAbstractRvBoldConnection::PasseInvalides() {
    while (!Eof()) {
        // The row is computed before it is judged, as the event may read its values. If row 0 of
        // three is refused, its values are cleared and row 1 is tried; if all are refused, the
        // walk ends at Eof with no values left.
        GetRow();
        if (RowValide())
            return;
        ++rowIndex_;
        ClearValues();
    }
}

void TAbstractRvBoldConnection::First() {
    rowIndex_ = 0;
    // Set before the events run, so that one reading DisplayText gets the state of the walk and
    // does not start a computation of the list's current row.
    ligneCalculee_ = true;
    ClearValues();
    // Counted again, since the list may have changed after Open. The row count then stays fixed
    // for the walk, as Next does not count.
    rowCount_ = CalcRowCount();
    if (OnFirst)
        OnFirst(*this);
    PasseInvalides();
}

void TAbstractRvBoldConnection::Next() {
    ++rowIndex_;
    ligneCalculee_ = true;
    ClearValues();
    PasseInvalides();
}

// The event receives the answer drawn from the row count and can change it, so it can end a walk
// early or carry it past the count. PasseInvalides asks here too, before each row it computes.
bool TAbstractRvBoldConnection::Eof() const {
    bool eof = rowIndex_ >= rowCount_;
    if (OnEOF)
        OnEOF(const_cast<TAbstractRvBoldConnection&>(*this), eof);
    return eof;
}

void TAbstractRvBoldConnection::GetRow() {
    // The list moves first, because the fields read the current element and detail lists are
    // computed from it.
    if (liste_ != nullptr && listSource_ == rlsExternalList)
        liste_->SetCurrentIndex(rowIndex_);
    // The event replaces the work of all the fields, so it must write the texts and images itself.
    if (OnGetRow) {
        OnGetRow(*this);
        return;
    }
    // A picture is made where it is written: its failure is reported and the run goes on.
    for (const auto& champ : champs_)
        if (champ->Enabled && champ->FieldType() != bftImageBMP)
            champ->CalcValue();
    for (const auto& champ : champs_) {
        if (!champ->Enabled)
            continue;
        if (champ->FieldType() != bftImageBMP) {
            champ->PublishValue();
            continue;
        }
        try {
            champ->CalcValue();
            champ->PublishValue();
        } catch (const std::exception& erreur) {
            // Leaves an empty picture under the name, even when part of it had been written, and
            // the remaining fields of the row are still published.
            images_[champ->FieldName()].clear();
            if (NotificationRapport())
                NotificationRapport()(champ->FieldName() + "-" + erreur.what());
        }
    }
}

std::vector<TChampConnexion> TAbstractRvBoldConnection::Fields() const {
    std::vector<TChampConnexion> colonnes;
    auto& moi = const_cast<TAbstractRvBoldConnection&>(*this);
    colonnes_ = &colonnes;
    // Resets the pointer on every way out, exceptions included, because it refers to a local
    // vector that dies with this call.
    struct Fin {
        std::vector<TChampConnexion>*& c;
        ~Fin() { c = nullptr; }
    } fin{colonnes_};
    // The event decides the columns alone and adds them through WriteFieldDef; the fields are then
    // not asked.
    if (OnGetCols) {
        OnGetCols(moi);
        return colonnes;
    }
    if (detruite_)
        return colonnes;
    for (const auto& champ : champs_) {
        if (!champ->Enabled)
            continue;
        // The override adds its own column, several or none, through the connection it is given.
        if (champ->OnOverridePublishFieldDef)
            champ->OnOverridePublishFieldDef(*champ, CurrentElement(), moi);
        else
            moi.WriteFieldDef(champ->Colonne());
    }
    return colonnes;
}

// Outside a walk (before the first, after a run's restore) a field reads the row of the list's
// current element: every run of a report reads what the first one read.
void TAbstractRvBoldConnection::CalculeLigneCourante() {
    if (ligneCalculee_)
        return;
    // Set before computing, so an event that reads a text during GetRow does not come back in
    // here. It also keeps the row for later reads until Restore clears the flag.
    ligneCalculee_ = true;
    ClearValues();
    if (!Enabled)
        return;
    rowIndex_ = 0;
    if (listSource_ == rlsExternalList) {
        // The values were cleared above, so with no list or no current element each field reads as
        // empty.
        if (liste_ == nullptr)
            return;
        liste_->Rafraichit();  // its rows may have gone since the last opening
        const int index = liste_->CurrentIndex();
        if (index < 0 || index >= liste_->Count())
            return;
        rowIndex_ = index;
    }
    // The row is computed without asking the validate event, since it is the one the list stands
    // on and there is no next row to pass to.
    GetRow();
}

std::string TAbstractRvBoldConnection::DisplayText(const std::string& field) const {
    // The const_cast allows the row to be computed on first reading. An unknown field gives an
    // empty text, just like a field whose text is empty.
    const_cast<TAbstractRvBoldConnection*>(this)->CalculeLigneCourante();
    const auto it = textes_.find(field);
    return it != textes_.end() ? it->second : std::string();
}

std::vector<std::uint8_t> TAbstractRvBoldConnection::ImageBytes(const std::string& field) const {
    const_cast<TAbstractRvBoldConnection*>(this)->CalculeLigneCourante();
    const auto it = images_.find(field);
    return it != images_.end() ? it->second : std::vector<std::uint8_t>();
}

void TAbstractRvBoldConnection::Restore() {
    // Without an opening there is nothing to put back, and the list's position is left alone.
    if (liste_ != nullptr && ouverte_) {
        int index = -1;
        // The element is sought by identity because a refresh may have moved it: saved at index 2
        // and now at 0, it gives 0. If it is gone, or none was current at Open, the list ends
        // without a current element.
        for (int i = 0; i < liste_->Count(); ++i)
            if (liste_->At(i) == elementSauve_)
                index = i;
        liste_->SetCurrentIndex(index);
    }
    ouverte_ = false;
    elementSauve_ = nullptr;
    rowIndex_ = 0;
    // The next reading outside a walk computes the row again from the restored element, so a
    // second layout does not see the last row of the first.
    ligneCalculee_ = false;
}

}  // namespace karvelon
