/*
 * Supplies the German rules, under the code "DE", as one list of blocks that is laid out from top
 * to bottom. It keeps step with the English and French lists: the same headings by subject, and
 * the same figures after the same paragraphs. A rule that is added, dropped or moved in one
 * language therefore has to be carried over to the others by hand, since nothing in these lists
 * ties them together.
 */
#include "app/screens/rules/RulesContent.h"

namespace tessaland::rules {

// The [num] mark can stand anywhere in a caption, which lets each language keep its own word
// order: here it comes before "Punkte für Rot" in one caption and inside "Nur Rot bekommt [num]
// Punkte" in another. The captions for "fit" and "pieces" have no mark, as they show no score. The
// caption of "endCloister" mentions three tiles around the cloister, and by the rate in the list
// above it that makes 2 + 3 * 2 = 8, so the tile count in the words must agree with the figure.
RulesText rulesGerman() {
  // The outer braces of pictures() hold the row and each inner pair holds one figure id with its
  // caption, so two pairs in one call stand side by side and two calls stand one below the other.
  // The first paragraph addresses the group as "ihr", and the turn instructions address one player
  // as "du". "Weg", "Feld" and "Wiese" are the words for road, field and farm throughout; mixing
  // the last two would change which piece may stand there and how it scores.
  return {"DE",
          {
              heading("Willkommen in Tessaland"),
              paragraph("Tessaland ist ein Legespiel. Gemeinsam baut ihr Plättchen für Plättchen eine "
                        "Bauernlandschaft: Feldwege schlängeln sich zwischen goldenen Feldern hindurch, und auf den "
                        "Wiesen stehen kleine Klöster und Windmühlen. Setzt eure Bauern und Traktoren auf das Land, "
                        "um Punkte zu sammeln. Wenn das letzte Plättchen liegt, gewinnt, wer die meisten Punkte "
                        "hat."),

              heading("Die Plättchen"),
              paragraph("Es gibt 82 quadratische Plättchen in 35 Sorten. Eines davon liegt zu Beginn aus, alle "
                        "anderen warten im Beutel. Jedes Plättchen, das du legst, muss an die Auslage grenzen, und "
                        "jede seiner Seiten muss zum Nachbarn passen: Weg an Weg, Feld an Feld und Wiese an Wiese."),
              pictures({{"fit", "Jede Seite passt zu ihrem Nachbarn."}}),

              heading("Dein Zug"),
              paragraph("1. Du bekommst ein Plättchen, und Markierungen zeigen jeden Platz, an den es passt.\n"
                        "2. Zieh das Plättchen auf eine Markierung oder tippe eine Markierung an. Tippe auf das "
                        "Plättchen, um es zu drehen.\n"
                        "3. Drücke OK, um es hinzulegen.\n"
                        "4. Jetzt darfst du eine deiner Figuren auf das eben gelegte Plättchen stellen: Tippe einen "
                        "Platz für einen Bauern oder einen Traktor an und drücke noch einmal OK. Drückst du OK, ohne "
                        "etwas zu wählen, behältst du deine Figuren."),
              paragraph("Ein Plättchen, das nirgends passt, wird beiseitegelegt, und ein neues wird gezogen."),

              heading("Deine Figuren"),
              paragraph("Alle beginnen mit 4 Bauern und 3 Traktoren. Ein Bauer kommt auf einen Weg, ein Feld, ein "
                        "Kloster oder eine Windmühle; ein Traktor kommt auf eine Wiese, das offene Land zwischen "
                        "Wegen und Feldern. Eine Figur darf nur dorthin, wo auf diesem Weg, Feld, Kloster, dieser "
                        "Windmühle oder Wiese noch keine Figur steht, auch keine fremde. Wege und Felder mit Figuren "
                        "dürfen aber später zusammenwachsen."),
              pictures({{"pieces", "4 Bauern und 3 Traktoren"}}),

              heading("Wege"),
              paragraph("Ein Weg ist fertig, wenn beide Enden an einem Haus, einer Kreuzung, einem Kloster oder "
                        "einer Windmühle aufhören oder wenn er sich zu einem Ring schließt. Er bringt 2 Punkte für "
                        "jedes Plättchen, über das er führt, und seine Bauern kehren zu ihren Besitzern zurück."),
              pictures({{"road", "Ein fertiger Weg über drei Plättchen: [num] Punkte für Rot."}}),

              heading("Felder"),
              paragraph("Ein Feld ist fertig, wenn Hecken es rundherum einschließen. Ein fertiges Feld bringt "
                        "4 Punkte für jedes Plättchen und 8 für jedes Plättchen mit dem Bonuszeichen. Auch seine "
                        "Bauern kehren zurück."),
              pictures({{"field", "Drei Plättchen, eines davon mit dem Bonuszeichen: [num] Punkte für Blau."}}),

              heading("Klöster und Windmühlen"),
              paragraph("Ein Kloster oder eine Windmühle ist fertig, wenn alle acht Plätze ringsum mit Plättchen "
                        "belegt sind. Ein fertiges Kloster bringt 18 Punkte, eine fertige Windmühle 36."),
              pictures({{"cloister", "Ein fertiges Kloster: [num] Punkte."},
                        {"windmill", "Eine fertige Windmühle: [num] Punkte."}}),

              heading("Wer bekommt die Punkte?"),
              paragraph("Wird ein Weg, ein Feld, ein Kloster oder eine Windmühle gewertet, bekommt die Punkte, wer "
                        "dort die meisten Bauern hat. Haben mehrere gleich viele, bekommt jeder von ihnen die "
                        "vollen Punkte. Alle anderen gehen leer aus."),
              pictures({{"majority", "Rot hat hier zwei Bauern, Blau nur einen: Nur Rot bekommt [num] Punkte."}}),

              heading("Das Spielende"),
              paragraph("Das Spiel endet, wenn das letzte Plättchen gelegt ist. Dann bringt jede Figur, die noch "
                        "auf dem Brett steht, einmal Punkte:"),
              paragraph("\u2022 Ein unfertiger Weg: 2 Punkte für jedes Plättchen.\n"
                        "\u2022 Ein unfertiges Feld: 2 Punkte für jedes Plättchen, 4 für jedes Plättchen mit "
                        "Bonuszeichen.\n"
                        "\u2022 Ein unfertiges Kloster: 2 Punkte und 2 mehr für jedes Plättchen ringsum.\n"
                        "\u2022 Eine unfertige Windmühle: gar nichts!\n"
                        "\u2022 Eine Wiese: 5 Punkte für jedes fertige Feld daneben, für den, der dort die meisten "
                        "Traktoren hat."),
              pictures({{"endRoad", "Ein offener Weg: [num] Punkte."},
                        {"endField", "Ein offenes Feld mit Bonuszeichen: [num] Punkte."},
                        {"endCloister", "Ein Kloster mit drei Plättchen ringsum: [num] Punkte."}}),
              pictures({{"farm", "Diese Wiese grenzt an zwei fertige Felder: [num] Punkte für Lila."}}),

              heading("Viel Glück!"),
              paragraph("Wer die meisten Punkte hat, gewinnt. Viel Spaß auf dem Bauernhof!"),
          }};
}

}  // namespace tessaland::rules
