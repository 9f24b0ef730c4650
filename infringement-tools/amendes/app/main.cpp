// TORVA_Amendes_Belges: the Belgian fine of one driving- or rest-time infringement, by hand.
#include <QtWidgets/QApplication>

#include "infringement-tools/amendes/FormAmendes.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    karvelon::TFormAmendes fenetre;
    fenetre.show();
    return application.exec();
}
