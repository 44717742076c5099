// The rules built into the library, on labels as forms write them in English, German, French and Spanish, and
// in Dutch, Portuguese, Danish, Swedish, Norwegian, Finnish and Catalan; and on labels whose words must not
// lead a rule astray.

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

// Dutch, Portuguese, Danish, Swedish, Norwegian, Finnish, Catalan.
struct MoreLabels {
    const char* key;
    const char* labels[7];
};

const MoreLabels kMoreLabels[] = {
    {"FirstName", {"Voornaam", "Primeiro nome", "Fornavn", "Förnamn", "Fornavn:", "Etunimi", "Nom de pila"}},
    {"LastName", {"Achternaam", "Apelido", "Efternavn", "Efternamn", "Etternavn", "Sukunimi", "Cognoms"}},
    {"FullName", {"Naam", "Nome completo", "Navn", "Namn", "Fullt navn", "Nimi", "Nom complet"}},
    {"Email",
     {"E-mailadres", "Endereço de e-mail", "E-mailadresse", "E-postadress", "E-post", "Sähköposti",
      "Correu electrònic"}},
    {"Password", {"Wachtwoord", "Palavra-passe", "Adgangskode", "Lösenord", "Passord", "Salasana", "Contrasenya"}},
    {"UserID",
     {"Gebruikersnaam", "Nome de utilizador", "Brugernavn", "Användarnamn", "Brukernavn", "Käyttäjätunnus",
      "Nom d'usuari"}},
    {"HomePhone", {"Telefoonnummer", "Telefone", "Telefonnummer", "Telefon", "Telefon", "Puhelinnumero", "Telèfon"}},
    {"CellPhone", {"Mobiel nummer", "Telemóvel", "Mobilnummer", "Mobiltelefon", "Mobil", "Matkapuhelin", "Mòbil"}},
    {"AddressLine1", {"Adres", "Morada", "Adresse", "Gatuadress", "Adresse", "Katuosoite", "Adreça"}},
    {"City", {"Woonplaats", "Cidade", "Bynavn", "Ort", "Poststed", "Kaupunki", "Població"}},
    {"PostCode", {"Postcode", "Código postal", "Postnummer", "Postnummer", "Postnummer", "Postinumero", "Codi postal"}},
    {"Country", {"Land", "País", "Land", "Land", "Land", "Maa:", "País"}},
    {"CompanyName", {"Bedrijfsnaam", "Nome da empresa", "Firmanavn", "Företag", "Bedrift", "Yritys", "Empresa"}},
    {"BirthDate",
     {"Geboortedatum", "Data de nascimento", "Fødselsdato", "Födelsedatum", "Fødselsdato", "Syntymäaika",
      "Data de naixement"}},
    {"Sex", {"Geslacht", "Sexo", "Køn", "Kön", "Kjønn", "Sukupuoli", "Sexe"}},
    {"CardNumber",
     {"Kaartnummer", "Número do cartão", "Kortnummer", "Kortnummer", "Kortnummer", "Korttinumero",
      "Número de targeta"}},
    {"Comments", {"Opmerkingen", "Mensagem", "Kommentarer", "Meddelande", "Melding", "Viesti", "Comentaris"}},
};

TEST(RulesContent, FormLabelsInSevenMoreLanguages) {
    const TFindList& list = FindList();
    for (const MoreLabels& row : kMoreLabels)
        for (const char* label : row.labels) {
            std::string key;
            list.FindStr(Utf8ToAnsi(label), "", key);
            EXPECT_EQ(key, row.key) << label;
        }
}

// Labels and names where a word of one key stands inside another word, or where the words around a key's
// word say the field is something else.
struct Case {
    const char* label;
    const char* name;
    const char* key; // empty: no rule may fire
};

const Case kCases[] = {
    {"Newsletter", "email", "Email"}, // a newsletter sign-up asks for an e-mail address
    {"Sign up for our newsletter", "emailsignup", "Email"},
    {"I would like to receive the newsletter by e-mail", "optin", ""}, // a consent box is not the address
    {"Journey starts from:", "origin", ""},                            // not the French day
    {"Acconsento al trattamento dei miei dati", "consent", ""},        // not a middle initial
    {"Dine annoncer", "ads", ""},                                      // not the Italian year
    {"Verification code:", "captcha_code", ""},                        // a captcha, not the card's code
    {"Security code (CVV)", "cvv", "CardSecurityCode"},
    {"Username or card number:", "username", "UserID"},
    {"Loyalty card number", "loyalty", ""}, // not a payment card
    {"Bibliotekskort", "card", ""},
    {"Given name:", "namefirst", "FirstName"}, // not the full name that "name" asks for
    {"Seu nome", "source_name", "FullName"},
    {"Butikk navn:", "shop_name", ""}, // a shop's name is no person's
    {"Password recovery word", "hint", ""},
    {"#footer { background: none; position:relative; font-family: sans }", "first_name", "FirstName"},
    {"Member id", "membershipid", ""},
    {"Fornavn og efternavn", "navn", "FullName"}, // both names in one field, not the last name
    {"Nome e sobrenome", "nome", "FullName"},
    {"Gade og husnummer", "adresse", "AddressLine1"},            // street and number in one field
    {"Mobiltelefonnummer", "tlf", "CellPhone"},                  // not the phone number it ends in
    {"Totaal", "total", ""},                                     // not the Dutch language
    {"Ik ga akkoord met de gebruikersvoorwaarden", "terms", ""}, // terms of use, not the user
    // Words of one language inside the everyday words of another: no age in quantidade or privacidade, no
    // sex in können, no floor in standard, no job in bestilling, no mobile in Zahlungsmittel.
    {"Quantidade", "qty", ""},
    {"Política de privacidade", "privacy", ""},
    {"Wie können wir helfen?", "q", "Comments"},
    {"Standard", "shipping", ""},
    {"Bestilling", "order", ""},
    {"Zahlungsmittel", "payment", ""},
    // A field that takes a user name or an e-mail address gets the user name, which serves both.
    {"Username or e-mail:", "login", "UserID"},
    {"Nome de usuario ou enderezo de correo-e", "name", "UserID"},
    {"Enter your user name and password", "ips_username", ""}, // the name's field, not the password's
    {"Your name / business name:", "contact", ""},             // either one: neither key fits
    {"City, State, Zip", "input_5", ""},                       // all three in one field, not one of them
    {"Optional", "suburb", "AddressLine2"},                    // shop software's second address line
    {".field-holder { float: left; min-height: initial; font-family: sans }", "signup", ""}, // style text
};

TEST(RulesContent, WordsThatMustNotMisleadARule) {
    const TFindList& list = FindList();
    for (const Case& c : kCases) {
        std::string key;
        list.FindStr(Utf8ToAnsi(c.label), c.name, key);
        EXPECT_EQ(key, c.key) << c.label;
    }
}

} // namespace
} // namespace ovra
