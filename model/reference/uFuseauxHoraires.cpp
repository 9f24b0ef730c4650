/*
 * Holds the table of Windows time zones and copies it into a model space as TFuseaux objects.
 * FuseauxWindows gives read access to the table itself, while CreeFuseauxHoraires walks the same
 * rows and creates one object per row, turning the bias from minutes into hours. The two therefore
 * agree on indexes, names and order. Neither function changes the table, and the only state
 * written is the space passed in.
 */
#include "model/reference/uFuseauxHoraires.h"

#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

namespace {

// The indexes have gaps (4 is followed by 10), so a row's position is not its index: zone 105
// stands at position 29. Controls store the index, so an existing number must keep its zone when
// rows are added. The bias has the opposite sign to the name shown: GMT+05:30 is written -330 and
// GMT-03:30 is written 210.
constexpr TFuseauWindows kFuseaux[] = {
    {0, "(GMT-12:00) Ligne de changement de date", 720, false},
    {1, "(GMT-11:00) Îles Midway, Samoa", 660, false},
    {2, "(GMT-10:00) Hawaï", 600, false},
    {3, "(GMT-09:00) Alaska", 540, true},
    {4, "(GMT-08:00) Pacifique (É.-U. et Canada) ; Tijuana", 480, true},
    {10, "(GMT-07:00) Montagnes Rocheuses (É.-U. et Canada)", 420, true},
    {13, "(GMT-07:00) Chihuahua, La Paz, Mazatlan", 420, true},
    {15, "(GMT-07:00) Arizona", 420, false},
    {20, "(GMT-06:00) Centre (É.-U. et Canada)", 360, true},
    {25, "(GMT-06:00) Saskatchewan", 360, false},
    {30, "(GMT-06:00) Guadalajara, Mexico, Monterrey", 360, true},
    {33, "(GMT-06:00) Amérique centrale", 360, false},
    {35, "(GMT-05:00) Est (É.-U. et Canada)", 300, true},
    {40, "(GMT-05:00) Indiana (Est)", 300, false},
    {45, "(GMT-05:00) Bogota, Lima, Quito", 300, false},
    {50, "(GMT-04:00) Heure de l'Atlantique (Canada)", 240, true},
    {55, "(GMT-04:00) Caracas, La Paz", 240, false},
    {56, "(GMT-04:00) Santiago", 240, true},
    {60, "(GMT-03:30) Terre-Neuve", 210, true},
    {65, "(GMT-03:00) Brasilia", 180, true},
    {70, "(GMT-03:00) Buenos Aires, Georgetown", 180, false},
    {73, "(GMT-03:00) Groenland", 180, true},
    {75, "(GMT-02:00) Centre-Atlantique", 120, true},
    {80, "(GMT-01:00) Açores", 60, true},
    {83, "(GMT-01:00) Îles du Cap-Vert", 60, false},
    {85, "(GMT) Heure de Greenwich : Dublin, Édimbourg, Lisbonne, Londres", 0, true},
    {90, "(GMT) Casablanca, Monrovia", 0, false},
    {95, "(GMT+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague", -60, true},
    {100, "(GMT+01:00) Sarajevo, Skopje, Varsovie, Zagreb", -60, true},
    {105, "(GMT+01:00) Bruxelles, Copenhague, Madrid, Paris", -60, true},
    {110, "(GMT+01:00) Amsterdam, Berlin, Berne, Rome, Stockholm, Vienne", -60, true},
    {113, "(GMT+01:00) Afrique centrale - Ouest", -60, false},
    {115, "(GMT+02:00) Bucarest", -120, true},
    {120, "(GMT+02:00) Le Caire", -120, true},
    {125, "(GMT+02:00) Helsinki, Kiev, Riga, Sofia, Tallinn, Vilnius", -120, true},
    {130, "(GMT+02:00) Athènes, Istanbul, Minsk", -120, true},
    {135, "(GMT+02:00) Jérusalem", -120, true},
    {140, "(GMT+02:00) Harare, Pretoria", -120, false},
    {145, "(GMT+03:00) Moscou, Saint-Pétersbourg, Volgograd", -180, true},
    {150, "(GMT+03:00) Koweït, Riyad", -180, false},
    {155, "(GMT+03:00) Nairobi", -180, false},
    {158, "(GMT+03:00) Bagdad", -180, true},
    {160, "(GMT+03:30) Téhéran", -210, true},
    {165, "(GMT+04:00) Abou Dabi, Mascate", -240, false},
    {170, "(GMT+04:00) Bakou, Tbilissi, Erevan", -240, true},
    {175, "(GMT+04:30) Kaboul", -270, false},
    {180, "(GMT+05:00) Iekaterinbourg", -300, true},
    {185, "(GMT+05:00) Islamabad, Karachi, Tachkent", -300, false},
    {190, "(GMT+05:30) Chennai, Calcutta, Mumbai, New Delhi", -330, false},
    {193, "(GMT+05:45) Katmandou", -345, false},
    {195, "(GMT+06:00) Astana, Dhaka", -360, false},
    {200, "(GMT+06:00) Sri Jayawardenepura", -360, false},
    {201, "(GMT+06:00) Almaty, Novossibirsk", -360, true},
    {203, "(GMT+06:30) Rangoon", -390, false},
    {205, "(GMT+07:00) Bangkok, Hanoï, Djakarta", -420, false},
    {207, "(GMT+07:00) Krasnoïarsk", -420, true},
    {210, "(GMT+08:00) Pékin, Chongqing, Hong Kong, Urumqi", -480, false},
    {215, "(GMT+08:00) Kuala Lumpur, Singapour", -480, false},
    {220, "(GMT+08:00) Taipei", -480, false},
    {225, "(GMT+08:00) Perth", -480, false},
    {227, "(GMT+08:00) Irkoutsk, Oulan-Bator", -480, true},
    {230, "(GMT+09:00) Séoul", -540, false},
    {235, "(GMT+09:00) Osaka, Sapporo, Tokyo", -540, false},
    {240, "(GMT+09:00) Iakoutsk", -540, true},
    {245, "(GMT+09:30) Darwin", -570, false},
    {250, "(GMT+09:30) Adélaïde", -570, true},
    {255, "(GMT+10:00) Canberra, Melbourne, Sydney", -600, true},
    {260, "(GMT+10:00) Brisbane", -600, false},
    {265, "(GMT+10:00) Hobart", -600, true},
    {270, "(GMT+10:00) Vladivostok", -600, true},
    {275, "(GMT+10:00) Guam, Port Moresby", -600, false},
    {280, "(GMT+11:00) Magadan, Îles Salomon, Nouvelle-Calédonie", -660, false},
    {285, "(GMT+12:00) Îles Fidji, Kamtchatka, Îles Marshall", -720, false},
    {290, "(GMT+12:00) Auckland, Wellington", -720, true},
    {300, "(GMT+13:00) Nuku'alofa", -780, false},
};

}  // namespace

// A view on the constant table, without a copy; it stays valid as long as the program runs, and so
// do the names its rows point to.
std::span<const TFuseauWindows> FuseauxWindows() { return kFuseaux; }

// Nothing here looks for zones already in the space, so it is meant to run once per space: a
// second call would add a second set with the same IDs.
void CreeFuseauxHoraires(TModelSpace& space) {
    for (const TFuseauWindows& fuseau : kFuseaux) {
        TFuseaux& objet = space.Create<TFuseaux>();
        objet.SetIntitule(fuseau.Affichage);
        // The divisor is 60.0 because some zones are not on a whole hour: 210 gives 3.5 and -345
        // gives -5.75, where an integer division would give 3 and -5. The sign is kept, so Paris
        // has -1.
        objet.SetDecalage(fuseau.Biais / 60.0);
        objet.SetGestionHeureEte(fuseau.HeureEte);
        // The table's number and not the loop position, so that the zone index stored in a control
        // finds its object.
        objet.SetID(fuseau.Index);
    }
}

}  // namespace karvelon
