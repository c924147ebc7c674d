/*
 * Supplies the French rules in the same block structure as the English ones, under the code "FR".
 * The headings, paragraphs and figure rows come in the same sequence, so the pages differ in
 * wording and line breaks but show the same pictures. Figure ids and the [num] mark stay
 * untranslated because code looks for them, while the text around them is free. Colours named in
 * captions, such as "le rouge" or "le violet", describe pieces set in the shared figures, so
 * recolouring a piece there calls for a new caption here as well.
 */
#include "app/screens/rules/RulesContent.h"

namespace tessaland::rules {

// French puts a space before ":", "!" and "?"; a no-break space keeps the
// mark on the line of its word.
RulesText rulesFrench() {
  return {"FR",
          {
              heading("Bienvenue à Tessaland"),
              paragraph("Tessaland est un jeu de pose de tuiles. Ensemble, vous construisez un paysage de ferme, "
                        "tuile après tuile\u00a0: les chemins serpentent entre les champs dorés, et de petits "
                        "cloîtres et des moulins se dressent dans les prés. Placez vos fermiers et vos tracteurs "
                        "pour gagner des points. Quand la dernière tuile est posée, le joueur qui a le plus de "
                        "points gagne."),

              heading("Les tuiles"),
              paragraph("Il y a 82 tuiles carrées de 35 sortes. L'une d'elles commence le plateau\u00a0; toutes "
                        "les autres attendent dans le sac. Chaque tuile que tu poses doit toucher le plateau, et "
                        "chacun de ses côtés doit correspondre à la tuile voisine\u00a0: chemin contre chemin, "
                        "champ contre champ, pré contre pré."),
              pictures({{"fit", "Chaque côté correspond à sa voisine."}}),

              heading("Ton tour"),
              paragraph("1. Le jeu te donne une tuile, et des repères montrent chaque place où elle va.\n"
                        "2. Fais glisser la tuile sur un repère, ou touche un repère. Touche la tuile pour la "
                        "tourner.\n"
                        "3. Appuie sur OK pour la poser.\n"
                        "4. Tu peux alors placer une de tes pièces sur la tuile que tu viens de poser\u00a0: touche "
                        "une place de fermier ou de tracteur, puis appuie de nouveau sur OK. Appuie sur OK sans "
                        "rien choisir pour garder tes pièces."),
              paragraph("Une tuile qui ne va nulle part est mise de côté, et une autre est tirée."),

              heading("Tes pièces"),
              paragraph("Chacun commence avec 4 fermiers et 3 tracteurs. Un fermier va sur un chemin, un champ, un "
                        "cloître ou un moulin\u00a0; un tracteur va sur un pré, la terre ouverte entre les chemins "
                        "et les champs. Tu ne peux placer une pièce que là où ce chemin, ce champ, ce cloître, ce "
                        "moulin ou ce pré n'a encore aucune pièce, pas même celle d'un autre. Les chemins et les "
                        "champs qui portent déjà des pièces peuvent pourtant se rejoindre plus tard."),
              pictures({{"pieces", "4 fermiers et 3 tracteurs"}}),

              heading("Les chemins"),
              paragraph("Un chemin est terminé quand ses deux bouts s'arrêtent à une maison, un carrefour, un "
                        "cloître ou un moulin, ou quand il forme une boucle. Il rapporte 2 points par tuile qu'il "
                        "traverse, et ses fermiers reviennent à leurs propriétaires."),
              pictures({{"road", "Un chemin terminé sur trois tuiles\u00a0: [num] points pour le rouge."}}),

              heading("Les champs"),
              paragraph("Un champ est terminé quand des haies le ferment de tous côtés. Un champ terminé rapporte "
                        "4 points par tuile, et 8 par tuile qui porte l'emblème bonus. Ses fermiers reviennent "
                        "aussi."),
              pictures({{"field", "Trois tuiles, dont une avec l'emblème\u00a0: [num] points pour le bleu."}}),

              heading("Les cloîtres et les moulins"),
              paragraph("Un cloître ou un moulin est terminé quand les huit places autour de lui sont couvertes "
                        "de tuiles. Un cloître terminé rapporte 18 points, un moulin terminé 36."),
              pictures({{"cloister", "Un cloître terminé\u00a0: [num] points."},
                        {"windmill", "Un moulin terminé\u00a0: [num] points."}}),

              heading("Qui marque\u00a0?"),
              paragraph("Quand un chemin, un champ, un cloître ou un moulin est compté, le joueur qui y a le plus "
                        "de fermiers gagne les points. Si plusieurs joueurs en ont autant, chacun d'eux reçoit tous "
                        "les points. Les autres ne reçoivent rien."),
              pictures({{"majority", "Le rouge a deux fermiers ici et le bleu un seul\u00a0: seul le rouge marque "
                                     "[num] points."}}),

              heading("La fin de la partie"),
              paragraph("La partie se termine quand la dernière tuile est posée. Chaque pièce encore sur le "
                        "plateau rapporte alors des points une fois\u00a0:"),
              paragraph("\u2022 Un chemin inachevé\u00a0: 2 points par tuile.\n"
                        "\u2022 Un champ inachevé\u00a0: 2 points par tuile, 4 par tuile à emblème.\n"
                        "\u2022 Un cloître inachevé\u00a0: 2 points, plus 2 par tuile autour de lui.\n"
                        "\u2022 Un moulin inachevé\u00a0: rien du tout\u00a0!\n"
                        "\u2022 Un pré\u00a0: 5 points par champ terminé qui le touche, pour le joueur qui y a le "
                        "plus de tracteurs."),
              pictures({{"endRoad", "Un chemin ouvert\u00a0: [num] points."},
                        {"endField", "Un champ ouvert avec l'emblème\u00a0: [num] points."},
                        {"endCloister", "Un cloître entouré de trois tuiles\u00a0: [num] points."}}),
              pictures({{"farm", "Ce pré touche deux champs terminés\u00a0: [num] points pour le violet."}}),

              heading("Bonne chance\u00a0!"),
              paragraph("Le joueur qui a le plus de points gagne. Amuse-toi bien à la ferme\u00a0!"),
          }};
}

}  // namespace tessaland::rules
