/*
 * Holds the French reference tables as constant data and turns them into lists of items written
 * name=field=value;field=value. Countries, departments and cantons are kept as rows and composed
 * into items by code, while infringement codes, regulations and vehicle types are written as
 * finished items and only copied. The first call of ListeReferenceFrancaise has Construit build
 * all the lists into one array indexed by the enumerator; later calls only read it. The text
 * before the first "=" names the item, so changing a code in a row also renames its item.
 */
#include "model/reference/uListesReference.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace karvelon {

namespace {

// One row of the country table, filled by position. The five members have the same type, so
// swapping two of them would still compile and would, for instance, put the nationality where the
// name belongs in every row. The members point to literals, so the table needs no work at
// start-up, and the numbers stay text because ItemsPays only joins them.
struct TPaysFR {
    // Used twice by ItemsPays, as the name of the item and as CodeAlpha, so it has to be unique in
    // the table. These are not the two-letter ISO codes: France is "F" while "FR" is the Faroe
    // Islands, and Spain is "E" while "ES" is Salvador.
    const char* Code;
    // Copied as written, leading zero included: Austria gives CodeNum=01 and not CodeNum=1. It
    // does not identify a row, because "GB" and "UK" both carry 21; a search by number has to
    // expect more than one country.
    const char* CodeNum;  // the tachograph nation code below 256, else from 1000
    // Joined into the item without quotes or escapes, so it must not hold a ";", which separates
    // the fields there. Commas and apostrophes do no harm: the label of "UK" lists several
    // territories separated by commas.
    const char* Intitule;
    // Under the same rule as the label: no ";" in it. Values repeat from row to row ("EU" and
    // "EUR" share one, "CGO" and "RCB" another), so a nationality does not lead back to a single
    // country.
    const char* Nationalite;
    // France alone has "9"; other rows have "8", "6" or nothing. ItemsPays reads its first
    // character to decide whether the field is written, so a row without priority needs an empty
    // text and not nullptr.
    const char* Priorite;  // empty: none
};

// The countries with a nation code of the tachograph data first, then the others by key (SCG
// and SRB among them, with the codes they have always had).
constexpr TPaysFR kPays[] = {
    {"A", "01", "Autriche", "Autrichienne", "6"},
    {"AL", "02", "Albanie", "Albanaise", "6"},
    {"AND", "03", "Andorre", "Andorranne", "8"},
    {"ARM", "04", "Arménie", "Arménien", ""},
    {"AZ", "05", "Azerbaïdjan", "Azerbaidjannais", ""},
    {"B", "06", "Belgique", "Belge", "8"},
    {"BG", "07", "Bulgarie", "Bulgare", "6"},
    {"BIH", "08", "Bosnie-et-Herzégovine", "Bosniaque", "6"},
    {"BY", "09", "Biélorussie", "Biélorusse", ""},
    {"CH", "10", "Confédération suisse", "Suisse", "8"},
    {"CY", "11", "Chypre", "Chypriote", "6"},
    {"CZ", "12", "République tchèque", "Tchèque", "6"},
    {"D", "13", "Allemagne", "Allemande", "8"},
    {"DK", "14", "Danemark", "Danoise", "6"},
    {"E", "15", "Espagne", "Espagnole", "8"},
    {"EST", "16", "Estonie", "Estonienne", "6"},
    {"EU", "253", "Communauté européenne", "Européenne", ""},
    {"EUR", "254", "Reste de Europe", "Européenne", ""},
    {"F", "17", "France", "Française", "9"},
    {"FIN", "18", "Finlande", "Finlandaise", "6"},
    {"FL", "19", "Liechtenstein", "Liechtensteinoise", ""},
    {"FR", "20", "Îles Féroé", "Féringienne", ""},
    {"GB", "21", "Royaume Uni", "Britannique", "6"},
    {"GE", "22", "Géorgie", "Géorgienne", ""},
    {"GR", "23", "Grèce", "Grecque", "6"},
    {"H", "24", "Hongrie", "Hongroise", "6"},
    {"HR", "25", "Croatie", "Croate", "6"},
    {"I", "26", "Italie", "Italienne", "8"},
    {"IRL", "27", "Irlande", "Irlandaise", ""},
    {"IS", "28", "Islande", "Islandaise", ""},
    {"KZ", "29", "Kazakhstan", "Kazakhs", ""},
    {"L", "30", "Luxembourg", "Luxembourgeoise", ""},
    {"LT", "31", "Lituanie", "Lituanienne", "6"},
    {"LV", "32", "Lettonie", "Lettone", "6"},
    {"M", "33", "Malte", "Maltaise", ""},
    {"MC", "34", "Monaco", "Monégasque", "8"},
    {"MD", "35", "République de Moldova", "Moldave", ""},
    {"MK", "36", "Macédoine", "Macédonienne", ""},
    {"N", "37", "Norvège", "Norvégiennee", "6"},
    {"NAV", "0", "Non défini", "Non définie", ""},
    {"NL", "38", "Pays-Bas", "Néerlandaise", "6"},
    {"P", "39", "Portugal", "Portugaise", "6"},
    {"PL", "40", "Pologne", "Polonaise", "6"},
    {"RO", "41", "Roumanie", "Roumaine", "6"},
    {"RSM", "42", "Saint-Marin", "Saint-Marinaise", ""},
    {"RUS", "43", "Russie", "Russe", ""},
    {"S", "44", "Suède", "Suédoise", "6"},
    {"SK", "45", "Slovaquie", "Slovaque", "6"},
    {"SLO", "46", "Slovénie", "Slovène", "6"},
    {"TM", "47", "Turkménistan", "Turkmène", ""},
    {"TR", "48", "Turquie", "Turque", ""},
    {"UA", "49", "Ukraine", "Ukrainienne", ""},
    {"UK", "21", "Royaume-Uni, Alderney, Guernesey, Jersey, Île de Man, Gibraltar", "Britannique", ""},
    {"V", "50", "Cité du Vatican", "Vaticane", "6"},
    {"WLD", "255", "Reste du monde", "Non précisée", ""},
    {"YU", "51", "Yougoslavie", "Yougoslave", ""},
    {"UNK", "52", "Inconnu", "Inconnue", "6"},
    {"AFG", "1001", "Afghanistan", "Afghane", ""},
    {"AG", "1002", "Antigua et Barbuda", "Antiguaise", ""},
    {"ANG", "1003", "Angola", "Angolaise", ""},
    {"AUS", "1004", "Australie", "Australienne", ""},
    {"BD", "1005", "Bengladesh", "Bangladaise", ""},
    {"BDS", "1006", "Barbade", "Barbadienne", ""},
    {"BF", "1007", "Burkina Faso", "Burkinabée", ""},
    {"BHT", "1008", "Bhoutan", "Bhoutanaise", ""},
    {"BOL", "1009", "Bolivie", "Bolivienne", ""},
    {"BR", "1010", "Brésil", "Brésilienne", ""},
    {"BRN", "1011", "Bahrein", "Bahreïnienne", ""},
    {"BRU", "1012", "Brunei", "Brunéienne", ""},
    {"BS", "1013", "Bahamas", "Bahaméenne", ""},
    {"BU", "1014", "Burundi", "Burundaise", ""},
    {"BZ", "1015", "Belize", "Bélizienne", ""},
    {"C", "1016", "Cuba", "Cubaine", ""},
    {"CDN", "1017", "Canada", "Canadienne", ""},
    {"CGO", "1018", "Congo-Kinshasa", "Congolaise", ""},
    {"CI", "1019", "Code d'Ivoire", "Ivoirienne", ""},
    {"CL", "1020", "Sri Lanka (Ceylan)", "Sri-lankaise", ""},
    {"CMR", "1021", "Cameroun", "Camerounaise", ""},
    {"CO", "1022", "Colombie", "Colombienne", ""},
    {"COM", "1024", "Comores", "Comorienne", ""},
    {"CR", "1025", "Costa-Rica", "Costaricienne", ""},
    {"CS", "1026", "Tchecoslovaquie", "Tchécoslovaque", ""},
    {"CV", "1027", "Cap Vert", "Cap-verdienne", ""},
    {"DJ", "1028", "Djibouti", "Djiboutienne", ""},
    {"DOM", "1029", "République Dominicaine", "Dominicaine", ""},
    {"DY", "1030", "Bénin", "Béninoise", ""},
    {"DZ", "1031", "Algérie", "Algérienne", ""},
    {"EAK", "1032", "Kenya", "Kényane", ""},
    {"EAT", "1033", "Tanzanie", "Tanzanienne", ""},
    {"EAU", "1034", "Ouganda", "Ougandaise", ""},
    {"EC", "1035", "Equateur", "Equatorienne", ""},
    {"ER", "1036", "Erythrée", "Erythréenne", ""},
    {"ES", "1037", "Salvador", "Salvadorienne", ""},
    {"ET", "1038", "Egypte", "Egyptienne", ""},
    {"ETH", "1039", "Ethiopie", "Ethiopienne", ""},
    {"FJI", "1040", "Fidji", "Fidjienne", ""},
    {"FSM", "1041", "Micronésie", "Micronésienne", ""},
    {"G", "1042", "Gabon", "Gabonaise", ""},
    {"GBG", "1043", "Guernesey", "Guernesiaise", ""},
    {"GBJ", "1044", "Jersey", "Jersiaise", ""},
    {"GBM", "1045", "Ile de Man", "Mannoise", ""},
    {"GCA", "1046", "Guatemala", "Guatémaltèque", ""},
    {"GEO", "1047", "Géorgie", "Géorgienne", ""},
    {"GH", "1048", "Ghana", "Ghanéenne", ""},
    {"GQ", "1049", "Guinée Equatoriale", "Equato-guinéenne", ""},
    {"GUY", "1050", "Guyana", "Guyanienne", ""},
    {"HKJ", "1051", "Jordanie", "Jordanienne", ""},
    {"HN", "1052", "Honduras", "Hondurienne", ""},
    {"IL", "1053", "Israel", "Israélienne", ""},
    {"IND", "1054", "Inde", "Indienne", ""},
    {"IR", "1055", "Iran", "Iranienne", ""},
    {"IRQ", "1056", "Irak", "Irakienne", ""},
    {"J", "1057", "Japon", "Japonaise", ""},
    {"JA", "1059", "Jamaïque", "Jamaïcaine", ""},
    {"K", "1060", "Cambodge", "Cambodgienne", ""},
    {"KIR", "1061", "Kiribati", "Kiribatienne", ""},
    {"KOS", "1062", "Kosovo", "Kosovare", ""},
    {"KP", "1063", "Corée du Nord", "Nord-coréenne", ""},
    {"KS", "1064", "Kirghizistan", "Kirghize", ""},
    {"KSA", "1065", "Arabie Saoudite", "Saoudienne", ""},
    {"KWT", "1066", "Koweit", "Koweïtienne", ""},
    {"LAO", "1067", "Laos", "Laotienne", ""},
    {"LAR", "1068", "Libye", "Libyenne", ""},
    {"LB", "1069", "Libéria", "Libérienne", ""},
    {"LS", "1070", "Lesotho", "Lesothane", ""},
    {"MA", "1071", "Maroc", "Marocaine", ""},
    {"MAL", "1072", "Malaisie", "Malaisienne", ""},
    {"MEX", "1073", "Mexique", "Mexicaine", ""},
    {"MGL", "1074", "Mongolie", "Mongole", ""},
    {"MH", "1075", "Marshall", "Marshallaise", ""},
    {"MNE", "1076", "Montenegro", "Monténégrine", ""},
    {"MOC", "1077", "Mozambique", "Mozambicaine", ""},
    {"MS", "1078", "Ile Maurice", "Mauricienne", ""},
    {"MV", "1079", "Maldives", "Maldivienne", ""},
    {"MW", "1080", "Malawi", "Malawite", ""},
    {"MYA", "1081", "Birmanie (Myanmar)", "Birmane", ""},
    {"NAM", "1082", "Namibie", "Namibienne", ""},
    {"NAU", "1083", "Nauru", "Nauruane", ""},
    {"NEP", "1084", "Népal", "Népalaise", ""},
    {"NIC", "1085", "Nicaragua", "Nicaraguayenne", ""},
    {"NZ", "1086", "Nouvelle Zélande", "Néo-zélandaise", ""},
    {"OM", "1087", "Oman", "Omanaise", ""},
    {"PA", "1088", "Panama", "Panaméenne", ""},
    {"PAL", "1089", "Palaos", "Palaosienne", ""},
    {"PE", "1090", "Pérou", "Péruvienne", ""},
    {"PK", "1091", "Pakistan", "Pakistanaise", ""},
    {"PNG", "1092", "Papouasie-Nouvelle Guinée", "Papouasienne", ""},
    {"PRC", "1093", "Chine", "Chinoise", ""},
    {"PS", "1094", "Palestine", "Palestinienne", ""},
    {"PY", "1095", "Paraguay", "Paraguayenne", ""},
    {"Q", "1096", "Qatar", "Qatarienne", ""},
    {"RA", "1097", "Argentine", "Argentine", ""},
    {"RB", "1098", "Botswana", "Botswanaise", ""},
    {"RCA", "1099", "République Centrafricaine", "Centrafricaine", ""},
    {"RCB", "1100", "Congo", "Congolaise", ""},
    {"RCH", "1101", "Chili", "Chilienne", ""},
    {"RG", "1102", "Guinée", "Guinéenne", ""},
    {"RGB", "1103", "Guinée Bisau", "Bissau-guinéenne", ""},
    {"RH", "1104", "Haïti", "Haïtienne", ""},
    {"RI", "1105", "Indonésie", "Indonésienne", ""},
    {"RIM", "1106", "Mauritanie", "Mauritanienne", ""},
    {"RL", "1107", "Liban", "Libanaise", ""},
    {"RM", "1108", "Madagascar", "Malgache", ""},
    {"RMM", "1109", "Mali", "Malienne", ""},
    {"RN", "1110", "Niger", "Nigérienne", ""},
    {"ROK", "1111", "Corée du Sud", "Sud-coréenne", ""},
    {"ROU", "1112", "Uruguay", "Uruguayenne", ""},
    {"RP", "1113", "Philippines", "Philippine", ""},
    {"RWA", "1114", "Rwanda", "Rwandaise", ""},
    {"SCG", "1023", "ex-Serbie-Montenegro", "Serbo-monténégrin", "6"},
    {"SCN", "1115", "Saint Christophe et Niéves", "Kittitienne", ""},
    {"SD", "1116", "Swaziland", "Swazie", ""},
    {"SF", "1117", "Pays inconnu", "Inconnue", ""},
    {"SGP", "1118", "Singapour", "Singapourienne", ""},
    {"SME", "1119", "Suriname", "Surinamaise", ""},
    {"SN", "1120", "Sénégal", "Sénégalaise", ""},
    {"SOL", "1121", "Salomon", "Salomonaise", ""},
    {"SOM", "1122", "Somalie", "Somalienne", ""},
    {"SRB", "1058", "Serbie", "Serbe", "6"},
    {"STP", "1123", "Sao Tomé et Princip", "Santoméenne", ""},
    {"SU", "1124", "Ex-URSS", "Soviétique", ""},
    {"SUD", "1125", "Soudan", "Soudanaise", ""},
    {"SY", "1126", "Seychelles", "Seychelloise", ""},
    {"SYR", "1127", "Syrie", "Syrienne", ""},
    {"T", "1128", "Thaïland", "Thaïlandaise", ""},
    {"TCH", "1129", "Tchad", "Tchadienne", ""},
    {"TG", "1130", "Togo", "Togolaise", ""},
    {"TJ", "1131", "Tadjikistan", "Tadjike", ""},
    {"TL", "1132", "Timor-Oriental", "Est-timoraise", ""},
    {"TN", "1133", "Tunisie", "Tunisienne", ""},
    {"TO", "1134", "Tonga", "Tongienne", ""},
    {"TT", "1135", "Trinité-et-Tobago", "Trinidadienne", ""},
    {"TUV", "1136", "Tuvalu", "Tuvaluane", ""},
    {"UAE", "1137", "Emirats Arabes Unis", "Emirienne", ""},
    {"USA", "1138", "Etats Unis d'Amérique", "Américaine", ""},
    {"UZ", "1139", "Ouzbekistan", "Ouzbèke", ""},
    {"VN", "1140", "Vietnam", "Vietnamienne", ""},
    {"VU", "1141", "Vanuatu", "Vanuatuane", ""},
    {"WAG", "1142", "Gambie", "Gambienne", ""},
    {"WAL", "1143", "Sierra Leone", "Sierra-léonaise", ""},
    {"WAN", "1144", "Nigeria", "Nigériane", ""},
    {"WD", "1145", "Dominique", "Dominiquaise", ""},
    {"WG", "1146", "Grenade", "Grenadienne", ""},
    {"WL", "1147", "Sainte Lucie", "Saint-lucienne", ""},
    {"WS", "1148", "Samoa", "Samoane", ""},
    {"WV", "1149", "Saint Vincent-les-Grenadines", "Vincentaise", ""},
    {"YAR", "1150", "Yemen", "Yéménite", ""},
    {"YV", "1151", "Vénézuela", "Vénézuélienne", ""},
    {"Z", "1152", "Zambie", "Zambienne", ""},
    {"ZA", "1153", "Afrique du sud", "Sud-africaine", ""},
    {"ZRE", "1154", "ex-Zaïre", "Zaïroise", ""},
    {"ZW", "1155", "Zimbabwe", "Zimbabwéenne", ""},
};

// One row for a French department or a Swiss canton. Both tables share the type so that
// ItemsDepartements can build either list. As in the country table the members are filled by
// position and have the same type, so the compiler does not notice a code and a name that changed
// places.
struct TDepartementFR {
    // Text and not a number: "01" keeps its zero, "20A" and "20B" hold a letter and the cantons
    // have letters only. It is unique within its own table, not across them: "FR" is Fribourg
    // among the cantons and the Faroe Islands among the countries.
    const char* Code;
    // The name for display, which does not identify the row: Jura is both department "39" and
    // canton "JU". The Bulgarian list takes it from here too, except for code 52.
    const char* Departement;
};

// The names as the list has always written them (blanks in compound names).
constexpr TDepartementFR kDepartements[] = {
    {"01", "Ain"},
    {"02", "Aisne"},
    {"03", "Allier"},
    {"04", "Alpes de Haute Provence"},
    {"05", "Hautes Alpes"},
    {"06", "Alpes Maritimes"},
    {"07", "Ardèche"},
    {"08", "Ardennes"},
    {"09", "Ariège"},
    {"10", "Aube"},
    {"11", "Aude"},
    {"12", "Aveyron"},
    {"13", "Bouches du Rhône"},
    {"14", "Calvados"},
    {"15", "Cantal"},
    {"16", "Charente"},
    {"17", "Charente Maritime"},
    {"18", "Cher"},
    {"19", "Corrèze"},
    {"20A", "Corse du Sud"},
    {"20B", "Haute Corse"},
    {"21", "Côte d'Or"},
    {"22", "Côtes d'Armor"},
    {"23", "Creuse"},
    {"24", "Dordogne"},
    {"25", "Doubs"},
    {"26", "Drôme"},
    {"27", "Eure"},
    {"28", "Eure et Loir"},
    {"29", "Finistère"},
    {"30", "Gard"},
    {"31", "Haute Garonne"},
    {"32", "Gers"},
    {"33", "Gironde"},
    {"34", "Hérault"},
    {"35", "Ille et Vilaine"},
    {"36", "Indre"},
    {"37", "Indre et Loire"},
    {"38", "Isère"},
    {"39", "Jura"},
    {"40", "Landes"},
    {"41", "Loir et Cher"},
    {"42", "Loire"},
    {"43", "Haute Loire"},
    {"44", "Loire Atlantique"},
    {"45", "Loiret"},
    {"46", "Lot"},
    {"47", "Lot et Garonne"},
    {"48", "Lozère"},
    {"49", "Maine et Loire"},
    {"50", "Manche"},
    {"51", "Marne"},
    {"52", "Haute-Marne"},
    {"53", "Mayenne"},
    {"54", "Meurthe et Moselle"},
    {"55", "Meuse"},
    {"56", "Morbihan"},
    {"57", "Moselle"},
    {"58", "Nièvre"},
    {"59", "Nord"},
    {"60", "Oise"},
    {"61", "Orne"},
    {"62", "Pas de Calais"},
    {"63", "Puy de Dôme"},
    {"64", "Pyrénées Atlantiques"},
    {"65", "Hautes Pyrénées"},
    {"66", "Pyrénées Orientales"},
    {"67", "Bas Rhin"},
    {"68", "Haut Rhin"},
    {"69", "Rhône"},
    {"70", "Haute Saône"},
    {"71", "Saône et Loire"},
    {"72", "Sarthe"},
    {"73", "Savoie"},
    {"74", "Haute Savoie"},
    {"75", "Paris"},
    {"76", "Seine Maritime"},
    {"77", "Seine et Marne"},
    {"78", "Yvelines"},
    {"79", "Deux Sèvres"},
    {"80", "Somme"},
    {"81", "Tarn"},
    {"82", "Tarn et Garonne"},
    {"83", "Var"},
    {"84", "Vaucluse"},
    {"85", "Vendée"},
    {"86", "Vienne"},
    {"87", "Haute Vienne"},
    {"88", "Vosges"},
    {"89", "Yonne"},
    {"90", "Territoire de Belfort"},
    {"91", "Essonne"},
    {"92", "Hauts de Seine"},
    {"93", "Seine Saint Denis"},
    {"94", "Val de Marne"},
    {"95", "Val d'Oise"},
    {"971", "Guadeloupe"},
    {"972", "Martinique"},
    {"973", "Guyane"},
    {"974", "Réunion"},
    {"976", "Mayotte"},
};

// The 26 cantons and Liechtenstein, which is also a country of kPays under the same letters "FL".
// The list keeps the order of the rows, and that order is not strictly by code: "SH" stands before
// "SG".
constexpr TDepartementFR kCantons[] = {
    {"AG", "Argovie"},        {"AI", "Appenzell R.I."}, {"AR", "Appenzell R.E."}, {"BE", "Berne"},
    {"BL", "Bâle-Campagne"},  {"BS", "Bâle-Ville"},     {"FL", "Liechtenstein"},  {"FR", "Fribourg"},
    {"GE", "Genève"},         {"GL", "Glaris"},         {"GR", "Grisons"},        {"JU", "Jura"},
    {"LU", "Lucerne"},        {"NE", "Neuchâtel"},      {"NW", "Nidwald"},        {"OW", "Obwald"},
    {"SH", "Schaffhouse"},    {"SG", "Saint-Gall"},     {"SO", "Soleure"},        {"SZ", "Schwytz"},
    {"TG", "Thurgovie"},      {"TI", "Tessin"},         {"UR", "Uri"},            {"VD", "Vaud"},
    {"VS", "Vallais"},        {"ZG", "Zoug"},           {"ZH", "Zurich"},
};

// Key "IL" + code for the regulation UE, "IL" + code + "_" + regulation for the others.
constexpr const char* kCodesInfractionInterne[] = {
    "IL1=CodeInfractionInterne=1;DetectionAFaire=Y;Intitule=Conduite continue;Norme=4:30",
    "IL2=CodeInfractionInterne=2;DetectionAFaire=Y;Intitule=Conduite journalière 1;Norme=9:00",
    "IL3=CodeInfractionInterne=3;DetectionAFaire=Y;Intitule=Conduite journalière 2;Norme=10:00",
    "IL4=CodeInfractionInterne=4;DetectionAFaire=Y;Intitule=Conduite quatorzaine;Norme=3,75",
    "IL5=CodeInfractionInterne=5;DetectionAFaire=Y;Intitule=Fractionnement insuffisant;Norme=12:00",
    "IL6=CodeInfractionInterne=6;DetectionAFaire=Y;Intitule=Coupure mini;Norme=8:00",
    "IL7=CodeInfractionInterne=7;DetectionAFaire=Y;Intitule=Repos réduit;Norme=9:00",
    "IL8=CodeInfractionInterne=8;DetectionAFaire=Y;Intitule=Plus de 6 jours consécutifs",
    "IL10=CodeInfractionInterne=10;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1,5",
    "IL40=CodeInfractionInterne=40;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1",
    "IL11=CodeInfractionInterne=11;DetectionAFaire=Y;Intitule=Récupération insuffisante",
    "IL12=CodeInfractionInterne=12;DetectionAFaire=Y;Intitule=Conduite Dimanche",
    "IL16=CodeInfractionInterne=16;DetectionAFaire=Y;Intitule=Amplitude journalière trop importante",
    "IL30=CodeInfractionInterne=30;DetectionAFaire=Y;Intitule=Récupération prise et à prendre",
    "IL20=CodeInfractionInterne=20;DetectionAFaire=Y;Intitule=Temps de service journée;Norme=10:00",
    "IL21=CodeInfractionInterne=21;DetectionAFaire=Y;Intitule=Temps de service semaine",
    "IL22=CodeInfractionInterne=22;DetectionAFaire=Y;Intitule=Temps de service quatorzaine",
    "IL23=CodeInfractionInterne=23;DetectionAFaire=Y;Intitule=Temps de service 12 semaines",
    "IL31=CodeInfractionInterne=31;DetectionAFaire=Y;Intitule=Service ininterrompu 1",
    "IL32=CodeInfractionInterne=32;DetectionAFaire=Y;Intitule=Service ininterrompu 2",
    "IL33=CodeInfractionInterne=33;DetectionAFaire=Y;Intitule=Conduite hebdo 56H",
    "IL34=CodeInfractionInterne=34;DetectionAFaire=Y;Intitule=Plus de 12 jours consécutifs",
    "IL41=CodeInfractionInterne=41;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1,875",
    "IL19=CodeInfractionInterne=19;DetectionAFaire=Y;Intitule=Repos réduit;Norme=9:00",
    "IL1_AETR=CodeInfractionInterne=1;DetectionAFaire=Y;Intitule=Conduite continue;Norme=4:30",
    "IL2_AETR=CodeInfractionInterne=2;DetectionAFaire=Y;Intitule=Conduite journalière 1;Norme=9:00",
    "IL3_AETR=CodeInfractionInterne=3;DetectionAFaire=Y;Intitule=Conduite journalière 2;Norme=10:00",
    "IL4_AETR=CodeInfractionInterne=4;DetectionAFaire=Y;Intitule=Conduite quatorzaine;Norme=3,75",
    "IL5_AETR=CodeInfractionInterne=5;DetectionAFaire=Y;Intitule=Fractionnement insuffisant;Norme=12:00",
    "IL6_AETR=CodeInfractionInterne=6;DetectionAFaire=Y;Intitule=Coupure mini;Norme=8:00",
    "IL7_AETR=CodeInfractionInterne=7;DetectionAFaire=Y;Intitule=Repos réduit;Norme=9:00",
    "IL8_AETR=CodeInfractionInterne=8;DetectionAFaire=Y;Intitule=Plus de 6 jours consécutifs",
    "IL10_AETR=CodeInfractionInterne=10;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1,5",
    "IL40_AETR=CodeInfractionInterne=40;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1",
    "IL11_AETR=CodeInfractionInterne=11;DetectionAFaire=Y;Intitule=Récupération insuffisante",
    "IL12_AETR=CodeInfractionInterne=12;DetectionAFaire=Y;Intitule=Conduite Dimanche",
    "IL16_AETR=CodeInfractionInterne=16;DetectionAFaire=Y;Intitule=Amplitude journalière trop importante",
    "IL30_AETR=CodeInfractionInterne=30;DetectionAFaire=Y;Intitule=Récupération prise et à prendre",
    "IL20_AETR=CodeInfractionInterne=20;DetectionAFaire=Y;Intitule=Temps de service journée;Norme=10:00",
    "IL21_AETR=CodeInfractionInterne=21;DetectionAFaire=Y;Intitule=Temps de service semaine",
    "IL22_AETR=CodeInfractionInterne=22;DetectionAFaire=Y;Intitule=Temps de service quatorzaine",
    "IL23_AETR=CodeInfractionInterne=23;DetectionAFaire=Y;Intitule=Temps de service 12 semaines",
    "IL33_AETR=CodeInfractionInterne=33;DetectionAFaire=Y;Intitule=Conduite hebdo 56H",
    "IL34_AETR=CodeInfractionInterne=34;DetectionAFaire=Y;Intitule=Plus de 12 jours consécutifs",
    "IL1_OTR1=CodeInfractionInterne=1;DetectionAFaire=Y;Intitule=Conduite continue;Norme=4:30",
    "IL51_OTR1=CodeInfractionInterne=51;DetectionAFaire=Y;Intitule=Conduite continue B;Norme=4:30",
    "IL2_OTR1=CodeInfractionInterne=2;DetectionAFaire=Y;Intitule=Conduite journalière 1;Norme=9:00",
    "IL52_OTR1=CodeInfractionInterne=52;DetectionAFaire=Y;Intitule=Conduite journalière 1B;Norme=9:00",
    "IL3_OTR1=CodeInfractionInterne=3;DetectionAFaire=Y;Intitule=Conduite journalière 2;Norme=10:00",
    "IL53_OTR1=CodeInfractionInterne=53;DetectionAFaire=Y;Intitule=Conduite journalière 2B;Norme=10:00",
    "IL4_OTR1=CodeInfractionInterne=4;DetectionAFaire=Y;Intitule=Conduite quatorzaine;Norme=3,75",
    "IL54_OTR1=CodeInfractionInterne=54;DetectionAFaire=Y;Intitule=Conduite quatorzaine B;Norme=3,75",
    "IL5_OTR1=CodeInfractionInterne=5;DetectionAFaire=Y;Intitule=Fractionnement insuffisant;Norme=12:00",
    "IL6_OTR1=CodeInfractionInterne=6;DetectionAFaire=Y;Intitule=Coupure mini;Norme=8:00",
    "IL56_OTR1=CodeInfractionInterne=56;DetectionAFaire=Y;Intitule=Coupure mini B;Norme=8:00",
    "IL7_OTR1=CodeInfractionInterne=7;DetectionAFaire=Y;Intitule=Repos réduit;Norme=9:00",
    "IL57_OTR1=CodeInfractionInterne=57;DetectionAFaire=Y;Intitule=Repos réduit B;Norme=9:00",
    "IL8_OTR1=CodeInfractionInterne=8;DetectionAFaire=Y;Intitule=Plus de 6 jours consécutifs",
    "IL10_OTR1=CodeInfractionInterne=10;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1,5",
    "IL60_OTR1=CodeInfractionInterne=60;DetectionAFaire=Y;Intitule=Repos hebdomadaire B;Norme=1,5",
    "IL40_OTR1=CodeInfractionInterne=40;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1",
    "IL90_OTR1=CodeInfractionInterne=90;DetectionAFaire=Y;Intitule=Repos hebdomadaire B;Norme=1",
    "IL11_OTR1=CodeInfractionInterne=11;DetectionAFaire=Y;Intitule=Récupération insuffisante",
    "IL61_OTR1=CodeInfractionInterne=61;DetectionAFaire=Y;Intitule=Récupération insuffisante B",
    "IL12_OTR1=CodeInfractionInterne=12;DetectionAFaire=Y;Intitule=Conduite Dimanche",
    "IL16_OTR1=CodeInfractionInterne=16;DetectionAFaire=Y;Intitule=Amplitude journalière trop importante",
    "IL17_OTR1=CodeInfractionInterne=17;DetectionAFaire=Y;Intitule=Repos journalier double équipage;Norme=9:00",
    "IL67_OTR1=CodeInfractionInterne=67;DetectionAFaire=Y;Intitule=Repos journalier double équipage;Norme=9:00",
    "IL30_OTR1=CodeInfractionInterne=30;DetectionAFaire=Y;Intitule=Récupération prise et à prendre",
    "IL20_OTR1=CodeInfractionInterne=20;DetectionAFaire=Y;Intitule=Temps de service journée;Norme=10:00",
    "IL21_OTR1=CodeInfractionInterne=21;DetectionAFaire=Y;Intitule=Temps de service semaine",
    "IL71_OTR1=CodeInfractionInterne=71;DetectionAFaire=Y;Intitule=Temps de service semaine B",
    "IL22_OTR1=CodeInfractionInterne=22;DetectionAFaire=Y;Intitule=Temps de service quatorzaine",
    "IL23_OTR1=CodeInfractionInterne=23;DetectionAFaire=Y;Intitule=Temps de service 12 semaines",
    "IL36_OTR1=CodeInfractionInterne=36;DetectionAFaire=Y;Intitule=Temps de service + de 6h sans repos",
    "IL86_OTR1=CodeInfractionInterne=86;DetectionAFaire=Y;Intitule=Temps de service + de 6h sans repos",
    "IL31_OTR1=CodeInfractionInterne=31;DetectionAFaire=Y;Intitule=Temps de pauses OTR1",
    "IL81_OTR1=CodeInfractionInterne=81;DetectionAFaire=Y;Intitule=Temps de pauses OTR1B",
    "IL32_OTR1=CodeInfractionInterne=32;DetectionAFaire=Y;Intitule=Temps de pauses OTR1",
    "IL82_OTR1=CodeInfractionInterne=82;DetectionAFaire=Y;Intitule=Temps de pauses OTR1B",
    "IL33_OTR1=CodeInfractionInterne=33;DetectionAFaire=Y;Intitule=Conduite hebdo 56H",
    "IL83_OTR1=CodeInfractionInterne=83;DetectionAFaire=Y;Intitule=Conduite hebdo 56HB",
    "IL34_OTR1=CodeInfractionInterne=34;DetectionAFaire=Y;Intitule=Plus de 12 jours consécutifs",
    "IL41_OTR1=CodeInfractionInterne=41;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1,875",
    "IL91_OTR1=CodeInfractionInterne=91;DetectionAFaire=Y;Intitule=Repos hebdomadaire B;Norme=1,875",
    "IL1_OTR2=CodeInfractionInterne=1;DetectionAFaire=Y;Intitule=Conduite continue;Norme=4:30",
    "IL2_OTR2=CodeInfractionInterne=2;DetectionAFaire=Y;Intitule=Conduite journalière 1;Norme=9:00",
    "IL3_OTR2=CodeInfractionInterne=3;DetectionAFaire=Y;Intitule=Conduite journalière 2;Norme=10:00",
    "IL4_OTR2=CodeInfractionInterne=4;DetectionAFaire=Y;Intitule=Conduite quatorzaine;Norme=3,75",
    "IL5_OTR2=CodeInfractionInterne=5;DetectionAFaire=Y;Intitule=Fractionnement insuffisant;Norme=12:00",
    "IL6_OTR2=CodeInfractionInterne=6;DetectionAFaire=Y;Intitule=Coupure mini;Norme=8:00",
    "IL7_OTR2=CodeInfractionInterne=7;DetectionAFaire=Y;Intitule=Repos réduit;Norme=9:00",
    "IL8_OTR2=CodeInfractionInterne=8;DetectionAFaire=Y;Intitule=Plus de 6 jours consécutifs",
    "IL10_OTR2=CodeInfractionInterne=10;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1,5",
    "IL40_OTR2=CodeInfractionInterne=40;DetectionAFaire=Y;Intitule=Repos hebdomadaire;Norme=1",
    "IL11_OTR2=CodeInfractionInterne=11;DetectionAFaire=Y;Intitule=Récupération insuffisante",
    "IL12_OTR2=CodeInfractionInterne=12;DetectionAFaire=Y;Intitule=Conduite Dimanche",
    "IL16_OTR2=CodeInfractionInterne=16;DetectionAFaire=Y;Intitule=Amplitude journalière trop importante",
    "IL30_OTR2=CodeInfractionInterne=30;DetectionAFaire=Y;Intitule=Récupération prise et à prendre",
    "IL20_OTR2=CodeInfractionInterne=20;DetectionAFaire=Y;Intitule=Temps de service journée;Norme=10:00",
    "IL21_OTR2=CodeInfractionInterne=21;DetectionAFaire=Y;Intitule=Temps de service semaine",
    "IL22_OTR2=CodeInfractionInterne=22;DetectionAFaire=Y;Intitule=Temps de service quatorzaine",
    "IL23_OTR2=CodeInfractionInterne=23;DetectionAFaire=Y;Intitule=Temps de service 12 semaines",
    "IL32_OTR2=CodeInfractionInterne=32;DetectionAFaire=Y;Intitule=Temps de pauses OTR2",
    "IL33_OTR2=CodeInfractionInterne=33;DetectionAFaire=Y;Intitule=Conduite hebdo 45H",
    "IL34_OTR2=CodeInfractionInterne=34;DetectionAFaire=Y;Intitule=Plus de 12 jours consécutifs",
    "IL35_OTR2=CodeInfractionInterne=35;DetectionAFaire=Y;Intitule=Temps de pauses OTR2 Plus",
    "IL74_OTR1=CodeInfractionInterne=74;DetectionAFaire=Y;Intitule=Temps de service 26 semaines",
};

// Finished items: in "UE=Intitule=UE" the first "UE" is the name and the rest is the single field.
// The names are also the suffixes of the infringement keys above, as in "IL4_OTR1", with UE as the
// regulation whose keys have no suffix. Renaming a regulation here therefore means renaming its
// keys there as well.
constexpr const char* kReglementations[] = {"AETR=Intitule=AETR", "UE=Intitule=UE", "OTR1=Intitule=OTR1",
                                            "OTR2=Intitule=OTR2"};

// The field names of this list are in lower case ("groupe", "intitule"), unlike "Intitule" in the
// others, which matters to a reader that compares them exactly. All nine items carry the group TV;
// the label repeats the item's name except for TVBG0, which shows "-".
constexpr const char* kTypesVehiculeBG[] = {
    "TVBG0=groupe=TV;intitule=-",     "TVBG1=groupe=TV;intitule=TVBG1", "TVBG2=groupe=TV;intitule=TVBG2",
    "TVBG3=groupe=TV;intitule=TVBG3", "TVBG4=groupe=TV;intitule=TVBG4", "TVBG5=groupe=TV;intitule=TVBG5",
    "TVBG6=groupe=TV;intitule=TVBG6", "TVBG7=groupe=TV;intitule=TVBG7", "TVBG8=groupe=TV;intitule=TVBG8"};

// Composes one item per country, in the order of the table. Austria becomes
// "A=CodeAlpha=A;CodeNum=01;Intitule=Autriche;Nationalite=Autrichienne;Priorite=6"; Armenia, which
// has no priority, ends after its nationality.
std::vector<std::string> ItemsPays() {
    std::vector<std::string> items;
    for (const TPaysFR& pays : kPays) {
        // The first operand is made a std::string because two char pointers can't be added; from
        // there each "+" appends to a string. The code comes first as the item's name and again as
        // the value of CodeAlpha, so the fields are complete even once the name is split off.
        std::string item = std::string(pays.Code) + "=CodeAlpha=" + pays.Code + ";CodeNum=" + pays.CodeNum +
                           ";Intitule=" + pays.Intitule + ";Nationalite=" + pays.Nationalite;
        // A country without priority gets no Priorite field at all, rather than one with an empty
        // value. A reader of the item must therefore accept that the field is absent. It is the
        // last field, so leaving it out moves none of the others.
        if (*pays.Priorite != '\0') item += std::string(";Priorite=") + pays.Priorite;
        // The item is built afresh on each turn and not used again after this, so its text is
        // moved into the list instead of copied.
        items.push_back(std::move(item));
    }
    return items;
}

// The name is a parameter of its own, not read from the row, because the Bulgarian list gives one
// department another name while keeping its code.
std::string ItemDepartement(const TDepartementFR& departement, std::string_view nom) {
    // The code serves as the item's name and as its Code field: Corse du Sud gives
    // "20A=Code=20A;Departement=Corse du Sud". The view has to be turned into a std::string, since
    // "+" does not join a string and a string_view in C++17 or C++20.
    return std::string(departement.Code) + "=Code=" + departement.Code + ";Departement=" + std::string(nom);
}

// Takes a pair of pointers, the second one past the last row, because the two tables differ in
// length (101 departments, 27 cantons) and are thus arrays of different types. Both pointers have
// to come from the same table.
std::vector<std::string> ItemsDepartements(const TDepartementFR* begin, const TDepartementFR* end) {
    std::vector<std::string> items;
    // Compares with "!=" and stops at the end pointer without reading it; an empty range would
    // simply give an empty list.
    for (const TDepartementFR* departement = begin; departement != end; ++departement)
        items.push_back(ItemDepartement(*departement, departement->Departement));
    return items;
}

// The French departments without Mayotte, the Haute-Marne reading "Marne".
std::vector<std::string> ItemsDepartementsBulgarie() {
    // Derived from kDepartements instead of kept as a table of its own: a department added or
    // renamed there shows up in this list too, in the same place. Only the two codes tested below
    // are treated apart, which leaves 100 items out of 101 rows.
    std::vector<std::string> items;
    for (const TDepartementFR& departement : kDepartements) {
        // A string_view makes the comparisons below compare characters; with the bare pointers,
        // "==" would compare addresses.
        const std::string_view code = departement.Code;
        // Leaves out the row altogether, so the list has no item for this code, not even an empty
        // one. The rows before and after it keep their order.
        if (code == "976") continue;
        // Only the name changes, the code stays: the row gives "52=Code=52;Departement=Marne".
        // Code 51 reads "Marne" as well, so in this list two items share a name and only the code
        // tells them apart.
        items.push_back(ItemDepartement(departement, code == "52" ? "Marne" : departement.Departement));
    }
    return items;
}

// For the tables written as finished items. The array is taken by reference, so the compiler
// deduces its length N and an item added to a table is picked up without a count to update.
template <std::size_t N>
std::vector<std::string> Items(const char* const (&texts)[N]) {
    // Each literal becomes a std::string of its own with its text unchanged; nothing checks its
    // format here, so a slip in a table reaches the readers of the list as it stands.
    return std::vector<std::string>(std::begin(texts), std::end(texts));
}

// Builds one list from its table, afresh at each call; ListeReferenceFrancaise is its only caller
// and keeps the results. There is no default case, so that a compiler with the usual warnings can
// point out an enumerator that was added without a table.
std::vector<std::string> Construit(TListeReference liste) {
    switch (liste) {
        case TListeReference::Pays: return ItemsPays();
        // Copied in the order of the table, which is not numeric: IL40 follows IL10, and IL74_OTR1
        // closes the list after the OTR2 items. The Norme field is present in some items only, and
        // its values come in two notations, such as 4:30 and 3,75.
        case TListeReference::CodeInfractionInterne: return Items(kCodesInfractionInterne);
        case TListeReference::Reglementation: return Items(kReglementations);
        // The French list takes each row as it is, Mayotte and Haute-Marne included, which is
        // where it differs from the Bulgarian one.
        case TListeReference::DepFrance: return ItemsDepartements(std::begin(kDepartements), std::end(kDepartements));
        case TListeReference::DepBulgarie: return ItemsDepartementsBulgarie();
        case TListeReference::DepSuisse: return ItemsDepartements(std::begin(kCantons), std::end(kCantons));
        case TListeReference::TypeVehiculeBG: return Items(kTypesVehiculeBG);
    }
    // Reached only by a value that is no enumerator with a case above, such as a number cast to
    // the type; the result is then an empty list.
    return {};
}

}  // namespace

// Returns a literal, so the caller neither frees it nor has to copy it to keep it. The names are
// spelled out because C++ gives no text for an enumerator at run time. Each is "ListBox" followed
// by the enumerator's own name. A new list needs a case here, a case in Construit and an entry in
// kListesReference.
const char* NomListeReference(TListeReference liste) {
    switch (liste) {
        case TListeReference::Pays: return "ListBoxPays";
        case TListeReference::CodeInfractionInterne: return "ListBoxCodeInfractionInterne";
        case TListeReference::Reglementation: return "ListBoxReglementation";
        case TListeReference::DepFrance: return "ListBoxDepFrance";
        case TListeReference::DepBulgarie: return "ListBoxDepBulgarie";
        case TListeReference::DepSuisse: return "ListBoxDepSuisse";
        case TListeReference::TypeVehiculeBG: return "ListBoxTypeVehiculeBG";
    }
    // A value without a case gives an empty text and not nullptr, so the result can go straight
    // into a std::string.
    return "";
}

// Gives a department name with each doubled apostrophe reduced to one, the way kDepartements
// writes it: "Côte d''Or" becomes "Côte d'Or" and "Val d''Oise" becomes "Val d'Oise". A name
// without a doubled apostrophe comes back unchanged, so applying it to a name already in that form
// does no harm.
std::string NomDepartementActuel(std::string_view nom) {
    std::string actuel(nom);
    // After one apostrophe of a pair is erased, the search goes on behind the one that was kept.
    // Four in a row thus give two, one for each pair; searching again from the same place would
    // shrink them to one. When the pair ends the name, the search starts at the end of the text
    // and finds nothing, which ends the loop.
    for (std::size_t p = actuel.find("''"); p != std::string::npos; p = actuel.find("''", p + 1))
        actuel.erase(p, 1);
    return actuel;
}

// Returns a reference into an array that lives until the program ends, so callers may keep it and
// no list is copied. The content is French whatever language is in use and does not change after
// the first call.
const std::vector<std::string>& ListeReferenceFrancaise(TListeReference liste) {
    // Initialised on the first call, and by the language rules only once even when several threads
    // arrive together. If building a list throws, the variable stays uninitialised and the next
    // call tries again. The lambda allows the array to be filled in a loop and still be constant
    // afterwards.
    static const auto listes = [] {
        // As many places as kListesReference has entries. Since the enumerator's value is the
        // index, the enumerators have to be numbered from 0 without gaps and each has to be in
        // kListesReference: one left out of it would lack a place of its own in the array.
        std::array<std::vector<std::string>, std::size(kListesReference)> construites;
        // The place is given by the enumerator and not by the turn of the loop, so the order of
        // kListesReference is free. All the lists are built here, even when the caller asks for
        // just one.
        for (const TListeReference l : kListesReference) construites[static_cast<std::size_t>(l)] = Construit(l);
        return construites;
    }();
    // The index is used without a range check, so the argument has to be one of the enumerators;
    // the empty results of Construit and NomListeReference for other values have no counterpart
    // here.
    return listes[static_cast<std::size_t>(liste)];
}

}  // namespace karvelon
