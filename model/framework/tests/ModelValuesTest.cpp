// Attribute values: typed, by variant, as text; nulls; default texts and identity texts.
#include <gtest/gtest.h>

#include <cmath>

#include "model/framework/tests/ToyFixture.h"

namespace karvelon::toy {
namespace {

// Used by the tests that need objects in a space. The conversion tests further down call free
// functions on values and so use plain TEST.
class ModelValuesTest : public ToyTest {};

TEST_F(ModelValuesTest, NewObjectsStartEmptyWithTheirCreationDefaults) {
    TPersonne& personne = space.Create<TPersonne>();
    EXPECT_EQ(personne.GetNom(), "");
    EXPECT_EQ(personne.GetTaux(), 0.0);
    EXPECT_TRUE(personne.GetActif());  // its creation default
    // Solde accepts null and starts as null, while Taux does not and starts at zero. Later tests
    // rely on this difference when they write empty values.
    EXPECT_TRUE(personne.M_Solde().IsNull());
    EXPECT_FALSE(personne.M_Taux().IsNull());
    TDossier& dossier = space.Create<TDossier>();
    EXPECT_EQ(dossier.GetTitre(), "Nouveau");
    EXPECT_EQ(dossier.GetLieuType(), -1);
    EXPECT_TRUE(dossier.M_Ouverture().IsNull());
    EXPECT_EQ(dossier.GetOuverture(), 0.0);  // a null reads as zero through its typed getter
}

TEST_F(ModelValuesTest, TypedValuesReadBackAsWritten) {
    TPersonne& personne = space.Create<TPersonne>();
    personne.SetNom("Élodie \"L'Écluse\" <&>");
    // Accents, quotes and markup characters must come back byte for byte: escaping belongs to the
    // model file, not to the stored value.
    personne.SetTaux(-1.25e-7);
    // A currency is held as whole units of one ten-thousandth, so -1234567 units stand for
    // -123.4567 and compare exactly.
    personne.SetSolde(TCurrency::FromUnits(-1234567));
    // The zero byte in the middle shows that the length of the picture data does not depend on a
    // terminator.
    personne.SetPhoto(TModelBlob{{0x42, 0x4D, 0x00, 0xFF}});
    personne.SetDebut(40000.123456789);
    EXPECT_EQ(personne.GetNom(), "Élodie \"L'Écluse\" <&>");
    EXPECT_EQ(personne.GetTaux(), -1.25e-7);
    EXPECT_EQ(personne.GetSolde().Units(), -1234567);
    EXPECT_EQ(personne.GetPhoto().Bytes, (std::vector<std::uint8_t>{0x42, 0x4D, 0x00, 0xFF}));
    EXPECT_EQ(personne.GetDebut(), 40000.123456789);
}

TEST_F(ModelValuesTest, DatesKeepTheirDayTimesTheirTimeOfDay) {
    TPersonne& personne = space.Create<TPersonne>();
    // The setter keeps the part that fits the type: of 40000.75 a date keeps the day 40000, and of
    // 40000.25 a time keeps the fraction 0.25.
    personne.SetNaissance(40000.75);
    personne.SetPause(40000.25);
    EXPECT_EQ(personne.GetNaissance(), 40000.0);
    EXPECT_DOUBLE_EQ(personne.GetPause(), 0.25);
}

TEST_F(ModelValuesTest, NullIsDistinctFromZero) {
    TPersonne& personne = space.Create<TPersonne>();
    // A currency of zero is written explicitly, so the attribute holds a value and is no longer
    // null, although its typed getter would give zero in both cases.
    personne.SetSolde(TCurrency{});
    EXPECT_FALSE(personne.M_Solde().IsNull());
    personne.M_Solde().SetToNull();
    EXPECT_TRUE(personne.M_Solde().IsNull());
    // Setting null is refused with an error on an attribute that does not accept it, rather than
    // turned into zero as an empty variant is.
    EXPECT_THROW(personne.M_Taux().SetToNull(), EModelError);
}

TEST_F(ModelValuesTest, ByVariantFollowTheVariantRule) {
    TPersonne& personne = space.Create<TPersonne>();
    personne.SetNom("Martin");
    personne.SetDebut(40000.5);
    personne.SetSolde(TCurrency::FromUnits(1355000));
    personne.SetNaissance(30000);
    EXPECT_EQ(personne.GetPropValue("Nom"), TVariant("Martin"));
    EXPECT_EQ(personne.GetPropValue("Debut"), TVariant::FromDate(40000.5));
    // 1355000 units divided by 10000 give 135.5, so a currency leaves as a plain number, whereas a
    // date keeps its own variant kind.
    EXPECT_EQ(personne.GetPropValue("Solde"), TVariant(135.5));
    EXPECT_EQ(personne.GetPropValue("Actif"), TVariant(true));
    EXPECT_EQ(personne.GetPropValue("NbAmendes"), TVariant(std::int64_t{0}));
    // Pictures and links have no variant form and read as empty. Writing them by variant is
    // refused, as RefusedVariants checks.
    EXPECT_TRUE(personne.GetPropValue("Photo").IsEmpty());
    EXPECT_TRUE(personne.GetPropValue("rDossier").IsEmpty());
    personne.M_Solde().SetToNull();
    EXPECT_TRUE(personne.GetPropValue("Solde").IsEmpty());
}

TEST_F(ModelValuesTest, WritingAVariant) {
    struct Case {
        const char* Member;
        TVariant Value;
        TModelValue Expected;
    };
    // Currency rows multiply by 10000 and round: 0.00005 is half a unit and gives 0, 0.00025 is
    // 2.5 units and gives 2, 0.12355 is 1235.5 units and gives 1236. The date text gives day 40172
    // plus 10.5 hours out of 24, that is 0.4375.
    const Case cases[] = {
        {"Solde", TVariant(), std::monostate{}},                       // empty to a nullable: null
        {"Taux", TVariant(), 0.0},                                     // empty to another: zero
        {"Nom", TVariant(), std::string()},
        {"Actif", TVariant(), false},
        {"Nom", TVariant(std::int64_t{12}), std::string("12")},
        {"Actif", TVariant("True"), true},
        {"Debut", TVariant("25/12/2009 10:30"), 40172.4375},
        {"Naissance", TVariant::FromDate(40000.9), 40000.0},
        {"Solde", TVariant(0.00005), TCurrency::FromUnits(0)},          // halves to even
        {"Solde", TVariant(0.00025), TCurrency::FromUnits(2)},
        {"Solde", TVariant(0.12355), TCurrency::FromUnits(1236)},
        {"Solde", TVariant(-135.0), TCurrency::FromUnits(-1350000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Member);
        TPersonne& personne = space.Create<TPersonne>();
        // The person is given non-empty values first. Otherwise a write of an empty variant that
        // did nothing would still find the expected empty text, zero or null.
        personne.SetNom("x");
        personne.SetTaux(1.0);
        personne.SetSolde(TCurrency::FromUnits(1));
        personne.SetPropValue(c.Member, c.Value);
        // The result of FindMember is dereferenced at once, so each name in the table must be a
        // member of TPersonne.
        const TModelMemberInfo& member = *personne.ClassInfo().FindMember(c.Member);
        EXPECT_EQ(personne.MemberValue(member.Index()), c.Expected);
    }
}

TEST_F(ModelValuesTest, RefusedVariants) {
    TPersonne& personne = space.Create<TPersonne>();
    // By property name, a text that does not convert gives EConvertError, while a member that
    // cannot take a variant gives EPropertyError.
    EXPECT_THROW(personne.SetPropValue("Actif", TVariant("peut-être")), EConvertError);
    EXPECT_THROW(personne.SetPropValue("Photo", TVariant("x")), EPropertyError);
    EXPECT_THROW(personne.SetPropValue("rDossier", TVariant(1)), EPropertyError);
    TDossier& dossier = space.Create<TDossier>();
    // Two to the power 40 does not fit a 32-bit integer; it must be refused and not cut down to
    // its low bits.
    EXPECT_THROW(dossier.SetPropValue("LieuType", TVariant(std::int64_t{1} << 40)), EPropertyError);
    // Through the member interface every refusal is a property error.
    EXPECT_THROW(personne.FindMember("Actif")->SetAsVariant(TVariant("peut-être")), EPropertyError);
    EXPECT_THROW(personne.FindMember("NbAmendes")->SetAsVariant(TVariant(1)), EPropertyError);
    EXPECT_THROW(personne.FindMember("rDossier")->SetAsVariant(TVariant(1)), EPropertyError);
    EXPECT_TRUE(personne.FindMember("NbAmendes")->IsDerived());
    EXPECT_TRUE(personne.FindMember("debutlocal")->IsDerived());
    EXPECT_FALSE(personne.FindMember("Nom")->IsDerived());
}

// Fixed settings make the text tests independent of the machine. They decide the outcome of
// several rows: with a comma as decimal separator "3,75" is read and "3.75" is refused.
TZemFormatSettings FrenchSettings() {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn:ss";
    settings.DecimalSeparator = ",";
    return settings;
}

TEST(ModelValueText, ValuesSetFromText) {
    struct Case {
        TModelType Type;
        const char* Text;
        TModelValue Expected;
    };
    const TZemFormatSettings settings = FrenchSettings();
    // Blanks around a number are dropped, but kept in a string. "4:30" is 4.5 hours out of 24,
    // that is 0.1875, and a Date drops the time from the same text that a DateTime keeps. The
    // lowest integer is written as a subtraction because 2147483648 does not fit a 32-bit int
    // literal.
    const Case cases[] = {
        {TModelType::Integer, "01", std::int32_t{1}},
        {TModelType::Integer, " -7 ", std::int32_t{-7}},
        {TModelType::Integer, "2147483647", std::int32_t{2147483647}},
        {TModelType::Integer, "-2147483648", std::int32_t{-2147483647 - 1}},
        {TModelType::Boolean, "Y", true},
        {TModelType::Boolean, "T", true},
        {TModelType::Boolean, "True", true},
        {TModelType::Boolean, "n", false},
        {TModelType::Boolean, "F", false},
        {TModelType::Boolean, "False", false},
        {TModelType::String, " texte ", std::string(" texte ")},
        {TModelType::DateTime, "3,75", 3.75},
        {TModelType::DateTime, "1,5", 1.5},
        {TModelType::DateTime, "4:30", 0.1875},
        {TModelType::DateTime, "25/12/2009 10:30", 40172.4375},
        {TModelType::Date, "25/12/2009 10:30", 40172.0},
        {TModelType::Float, "-0,125", -0.125},
        {TModelType::Currency, "12,5", TCurrency::FromUnits(125000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The false argument says the attribute is not nullable; the effect of true on an empty
        // text is tested separately below.
        EXPECT_EQ(ModelValueFromText(c.Type, false, c.Text, settings), c.Expected);
    }
}

TEST(ModelValueText, TextsThatDoNotConvert) {
    const TZemFormatSettings settings = FrenchSettings();
    // The integers 2147483648 and -2147483649 lie one step outside the 32-bit range. "nan" and
    // "inf" are refused although common number parsers accept them, and an empty text is an error
    // here because the attribute is not nullable.
    const std::pair<TModelType, const char*> cases[] = {
        {TModelType::Integer, "abc"},   {TModelType::Integer, "3000000000"}, {TModelType::Integer, ""},
        {TModelType::Integer, "2147483648"}, {TModelType::Integer, "-2147483649"},
        {TModelType::Boolean, "Oui"},   {TModelType::Boolean, "1"},          {TModelType::DateTime, "demain"},
        {TModelType::Float, "3.75"},    {TModelType::Currency, "nan"},       {TModelType::DateTime, "inf"},
    };
    for (const auto& [type, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ModelValueFromText(type, false, text, settings), EConvertError);
    }
    // A picture cannot be given as text whatever the text is, so the error is about the type,
    // EModelError, and not about a conversion.
    EXPECT_THROW(ModelValueFromText(TModelType::BlobImageBMP, false, "x", settings), EModelError);
}

TEST(ModelValueText, EmptyTextNullsANullableAttribute) {
    const TZemFormatSettings settings = FrenchSettings();
    EXPECT_EQ(ModelValueFromText(TModelType::Currency, true, "", settings), TModelValue(std::monostate{}));
    // A string stays an empty string even when null is allowed, since an empty text is a value of
    // its own for that type.
    EXPECT_EQ(ModelValueFromText(TModelType::String, true, "", settings), TModelValue(std::string()));
}

TEST(ModelValueText, ValuesShownAsText) {
    struct Case {
        TModelType Type;
        TModelValue Value;
        const char* Text;
    };
    const TZemFormatSettings settings = FrenchSettings();
    // A DateTime at midnight shows its day alone, as 40172.0 does. Currency drops trailing zeros
    // but keeps up to four decimals: 1234500 units show as 123,45 and -5 units as -0,0005. Null
    // shows as an empty text.
    const Case cases[] = {
        {TModelType::Integer, std::int32_t{-12}, "-12"},
        {TModelType::Boolean, true, "True"},
        {TModelType::DateTime, 40172.4375, "25/12/2009 10:30:00"},
        {TModelType::DateTime, 40172.0, "25/12/2009"},
        {TModelType::Date, 40172.0, "25/12/2009"},
        {TModelType::Time, 0.1875, "04:30:00"},
        {TModelType::Float, 2.5, "2,5"},
        {TModelType::Currency, TCurrency::FromUnits(1234500), "123,45"},
        {TModelType::Currency, TCurrency::FromUnits(-5), "-0,0005"},
        {TModelType::Integer, std::monostate{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ModelValueToText(c.Type, c.Value, settings), c.Text);
    }
}

TEST_F(ModelValuesTest, MembersSetFromTextAndShownAsText) {
    TPersonne& personne = space.Create<TPersonne>();
    personne.M_Actif().SetAsText("N");
    EXPECT_FALSE(personne.GetActif());
    // No settings are passed here, so the member itself must find settings with a decimal comma.
    personne.M_Taux().SetAsText("2,25");
    EXPECT_EQ(personne.GetTaux(), 2.25);
    personne.M_Solde().SetAsText("");
    EXPECT_TRUE(personne.M_Solde().IsNull());
    // SetAsText lets the conversion error through, unlike SetAsVariant of the same member
    // interface, which reports a property error.
    EXPECT_THROW(personne.M_Actif().SetAsText("peut-être"), EConvertError);
    personne.SetNom("Martin");
    EXPECT_EQ(personne.M_Nom().GetAsText(), "Martin");
    EXPECT_EQ(personne.M_Nom().MaxLength(), 36);
    // -1 means that the member has no maximum length, so callers must not take it for a length.
    EXPECT_EQ(personne.M_Taux().MaxLength(), -1);
    EXPECT_FALSE(personne.M_Nom().IsReadOnly());
    EXPECT_TRUE(personne.M_NbAmendes().IsReadOnly());
}

TEST_F(ModelValuesTest, DefaultTextsFollowTheirPaths) {
    TPersonne& personne = space.Create<TPersonne>();
    personne.SetNom("Martin");
    personne.SetPrenom("Paul");
    EXPECT_EQ(personne.AsString(), "Martin  Paul");
    TChauffeur& chauffeur = space.Create<TChauffeur>();
    chauffeur.SetNom("Durand");
    chauffeur.SetPermis("B1");
    // Separators remain when a part is empty: the missing first name leaves its two blanks,
    // followed by the blank before the bracket, which makes three.
    EXPECT_EQ(chauffeur.AsString(), "Durand   (B1)");
    TAmende& amende = personne.GetrAmende().AddNew();
    amende.SetCode(12);
    // The default text of a fine goes through its link and includes the text of the person, so it
    // changes when the link is cut below.
    EXPECT_EQ(amende.AsString(), "12 Martin  Paul");
    amende.SetrPersonne(nullptr);
    // With no person the path ends in an empty text instead of failing, and the separator after
    // the code stays.
    EXPECT_EQ(amende.AsString(), "12 ");
    EXPECT_EQ(space.Create<TLienPersonneCategorie>().AsString(), "");
    EXPECT_EQ(amende.M_rPersonne().GetAsText(), "");
}

TEST_F(ModelValuesTest, IdentityTexts) {
    TDossier& dossier = space.Create<TDossier>();
    TPersonne& personne = space.Create<TPersonne>();
    EXPECT_EQ(dossier.IdString(), "Dossier.1");
    // Identifiers are counted over the whole space and not for each class, so the first person
    // created after a folder has number 2.
    EXPECT_EQ(personne.IdString(), "Personne.2");
    EXPECT_EQ(space.FindByIdString("Personne.2"), &personne);
    // Both halves must match: "Dossier.2" has an existing number under the wrong class, and
    // "Personne.3" an unused number. The others lack a part or have extra characters after the
    // number.
    for (const char* text : {"Dossier.2", "Personne.3", "Personne.", ".2", "Personne.2x", "Personne2", ""})
        EXPECT_EQ(space.FindByIdString(text), nullptr) << text;
}

}  // namespace
}  // namespace karvelon::toy
