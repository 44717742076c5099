// The rules built into the library, on labels as forms write them in English, German, French and Spanish.

#include "engine/TFindList.h"
#include "platform/text/AnsiText.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

struct Labels {
    const char* key;
    const char* english;
    const char* german;
    const char* french;
    const char* spanish;
};

// Labels in UTF-8 here; pages hand them over in the ANSI code page.
const Labels kLabels[] = {
    {"FirstName", "First name:", "Vorname:", "Prénom :", "Nombre:"},
    {"LastName", "Last name:", "Nachname:", "Nom :", "Apellidos:"},
    {"FullName", "Full name", "Vollständiger Name", "Nom complet", "Nombre completo"},
    {"Email", "E-mail address:", "E-Mail-Adresse:", "Adresse e-mail :", "Correo electrónico:"},
    {"HomePhone", "Phone number", "Telefonnummer", "Numéro de téléphone", "Teléfono"},
    {"CellPhone", "Mobile phone", "Handynummer", "Téléphone portable", "Teléfono móvil"},
    {"AddressLine1", "Street address", "Straße und Hausnummer", "Adresse", "Dirección"},
    {"AddressLine2", "Address line 2", "Adresszusatz", "Complément d'adresse", "Dirección 2"},
    {"City", "City", "Stadt", "Ville", "Ciudad"},
    {"PostCode", "ZIP / Postal code", "Postleitzahl", "Code postal", "Código postal"},
    {"Country", "Country", "Land", "Pays", "País"},
    {"CountyStateRegion", "State / Province", "Bundesland", "Région", "Provincia"},
    {"CompanyName", "Company name", "Firmenname", "Société", "Empresa"},
    {"JobTitle", "Job title", "Beruf", "Fonction", "Cargo"},
    {"BirthDate", "Date of birth", "Geburtsdatum", "Date de naissance", "Fecha de nacimiento"},
    {"CardNumber", "Card number", "Kartennummer", "Numéro de carte", "Número de tarjeta"},
    {"CardExpiresMonth", "Expiry date", "Gültig bis", "Date d'expiration", "Fecha de caducidad"},
    {"CardSecurityCode", "Security code (CVV)", "Prüfnummer", "Cryptogramme visuel", "Código de seguridad"},
    {"CardUserName", "Name on card", "Karteninhaber", "Titulaire de la carte", "Titular de la tarjeta"},
    {"UserID", "User name", "Benutzername", "Nom d'utilisateur", "Nombre de usuario"},
    {"Password", "Password", "Passwort", "Mot de passe", "Contraseña"},
    {"PasswordQuestion", "Security question", "Sicherheitsfrage", "Question secrète", "Pregunta de seguridad"},
    {"Title", "Title", "Anrede", "Civilité", "Tratamiento"},
    {"Sex", "Gender", "Geschlecht", "Sexe", "Sexo"},
    {"WebSite", "Website", "Webseite", "Site web", "Sitio web"},
    {"AccountNumber", "Account number", "Kontonummer", "Numéro de compte", "Número de cuenta"},
    {"BankName", "Bank name", "Name der Bank", "Nom de la banque", "Nombre del banco"},
    {"Language", "Language", "Sprache", "Langue", "Idioma"},
    {"Comments", "Comments", "Bemerkungen", "Commentaires", "Comentarios"},
};

TEST(RulesContent, FormLabelsInFourLanguages) {
    const TFindList& list = FindList();
    for (const Labels& row : kLabels)
        for (const char* label : {row.english, row.german, row.french, row.spanish}) {
            std::string key;
            list.FindStr(Utf8ToAnsi(label), "", key);
            EXPECT_EQ(key, row.key) << label;
        }
}

} // namespace
} // namespace ovra
