/*
 * Turns the error numbers of PrintErrorNumber into Italian texts for the user, either thrown
 * inside a PrintError or set out as the three-line print-error message, joined with CR LF.
 */
#include "print_error.h"

#include "core/conversions.h"

QString ErrorText(int number)
{
    using namespace PrintErrorNumber;
    switch (number) {
    case kInvalidArgument:
        return QStringLiteral("Chiamata di routine o argomento non valido");
    case kOverflow:
        return QStringLiteral("Overflow");
    case kOutOfMemory:
        return QStringLiteral("Memoria esaurita");
    case kFileAccess:
        return QStringLiteral("Errore di accesso al percorso o al file");
    case kObjectNotSet:
        return QStringLiteral("Variabile oggetto non impostata");
    case kInvalidPropertyValue:
        return QStringLiteral("Valore della proprietà non valido");
    case kNoSuchProperty:
        return QStringLiteral("L'oggetto non supporta questa proprietà o questo metodo");
    case kInvalidPicture:
        return QStringLiteral("Immagine non valida");
    case kPrinterError:
        return QStringLiteral("Errore della stampante");
    // Any number outside the catalogue, negative ones included, gets the application-defined text.
    default:
        return QStringLiteral("Errore definito dall'applicazione o dall'oggetto");
    }
}

// The number and the catalogue text travel together, so a catch shows the text without looking it
// up again.
void RaisePrintError(int16_t number) { throw PrintError{number, ErrorText(number)}; }

QString PrintErrorMessage(int16_t number)
{
    return QStringLiteral("Errore nella routine di stampa\r\nErrore numero: ") + PlainNumberText(number) +
           QStringLiteral("\r\n") + ErrorText(number);
}
