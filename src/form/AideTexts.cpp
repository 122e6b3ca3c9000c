/*
 * Builds the help texts shown for each variable of the grid: one function per variable returns a
 * French text whose lines are listed literally and joined by joinLines, and buildAideString
 * gathers them into an array in numbered order. Most texts share one shape: a numbered title, a
 * definition, often a PRÉCISIONS block, a "does not do" case that leads to code C, and a "does
 * alone" case asking four adverbs (Spontanément, Totalement, Correctement, Habituellement) that
 * lead to A or B. Texts split into sub-variables end with a rule that combines their codes.
 * Nothing is cached: every call builds every text again.
 */
#include "form/AideTexts.h"

#include <initializer_list>

// Each text is written one line per literal, an empty literal standing for an empty line, so
// the layout of the source mirrors the layout of the text. Trailing blanks inside the literals
// are part of the wording.

namespace {

// Puts a carriage return between lines, with none before the first or after the last, and an empty
// entry becomes a blank line. For example, {"1. Transferts ", "", "PRÉCISIONS "} gives "1.
// Transferts \r\rPRÉCISIONS ", {"a"} gives "a", and an empty list gives an empty string. Adjacent
// literals with no comma between them are fused by the compiler into one entry, so a sentence
// wrapped over several source lines stays one line of text.
QString joinLines(std::initializer_list<QStringView> lines)
{
    // Built up line by line; the entries are views over the literals, and their characters are
    // copied in here.
    QString text;
    bool first = true;
    for (QStringView line : lines) {
        // The separator is written before a line rather than after it, so the text never ends on a
        // stray \r; the flag skips it for the first line only.
        if (!first) text += QChar(u'\r');
        text += line;
        first = false;
    }
    // Returned by value: each text function hands its caller a fresh string.
    return text;
}

// Sentences shared by several texts.
constexpr char16_t kSpontanement[] =
    u" - Spontanément sans avoir à lui dire, à lui rappeler, à lui expliquer, à lui montrer ?";
// Same question as kSpontanement with two more trailing blanks. The alimentation (both parts),
// ménage, transports and gestion texts take this one and transferts, toilette, élimination,
// habillage and cuisine the other, so swapping them changes those texts.
constexpr char16_t kSpontanementDeuxBlancs[] =
    u" - Spontanément sans avoir à lui dire, à lui rappeler, à lui expliquer, à lui montrer ?  ";
// Rule for the "Ne fait pas" box, ending in a blank; most texts place it, after an empty line,
// under their C case.
constexpr char16_t kPhraseC[] =
    u"Une réponse positive à « Ne fait pas » correspond au codage C et une réponse négative impose de "
    u"documenter les adverbes ci-dessous. ";
// The same sentence with no trailing blank, taken only by the two movement texts, déplacements à
// l'intérieur and à l'extérieur.
constexpr char16_t kPhraseCSansBlanc[] =
    u"Une réponse positive à « Ne fait pas » correspond au codage C et une réponse négative impose de "
    u"documenter les adverbes ci-dessous.";
// Rule for the four adverbs: all positive gives A, one to three negative gives B. For example,
// Spontanément answered no and the other three yes gives B. This plain form closes toilette,
// cuisine, suivi du traitement, ménage, alerter, déplacements à l'extérieur, transports, activités
// du temps libre, achats and gestion.
constexpr char16_t kPhraseAB[] =
    u"Une réponse positive à tous les adverbes correspond au code A et une réponse négative à certains "
    u"adverbes (de un à trois) au code B.";
// The form with a trailing blank closes each sub-variable in élimination, habillage, alimentation,
// orientation and cohérence.
constexpr char16_t kPhraseABBlanc[] =
    u"Une réponse positive à tous les adverbes correspond au code A et une réponse négative à certains "
    u"adverbes (de un à trois) au code B. ";
// Heading of the block of clarifications, with its trailing blank. Suivi du traitement, alerter,
// transports and achats have no such block and go from the definition straight to the cases.
constexpr char16_t kPrecisions[] = u"PRÉCISIONS ";

// Text 1, at index 0 of the array. Its C and A/B rules add which box state counts as positive
// (checked for « Ne fait pas », unchecked for the adverbs), and the C rule is broken over two
// lines, so neither shared phrase can stand in for them. The long line about the third party ends
// with a run of blanks fused onto it.
QString transferts()
{
    // The three empty entries in a row after the clarifications give three blank lines before the
    // "does not do" heading.
    return joinLines({
        u"1. Transferts ",
        u"",
        u"C'est assurer ses transferts : se lever, se coucher, s'asseoir. Passer de l'une de ces trois "
        u"positions à une autre, dans les deux sens. ",
        u"",
        kPrecisions,
        u"",
        u"Cette variable s'intéresse aux seuls changements de position et n'inclut pas les déplacements "
        u"évalués par les variables Déplacements à l'intérieur et Déplacements à l'extérieur.",
        u"Nombreux sont les modèles qui n'incluent pas cette différenciation pourtant évidente et "
        u"essentielle : dans de nombreux cas, on observe des personnes ne faisant pas les transferts mais "
        u"qui, une fois levées, se déplacent sans problèmes. ",
        u"Un matériel adapté peut permettre d'assurer les transferts en toute indépendance : lit à hauteur "
        u"variable, potences, sièges adaptés… ",
        u"",
        u"",
        u"",
        u"LA PERSONNE NE FAIT PAS SES TRANSFERTS",
        u"Elle ne les effectue jamais seule et en fonction de ses propres volontés, même partiellement et "
        u"même difficilement. Un tiers doit intervenir ou être présent pour tous les transferts."
        u"                      ",
        u"",
        u"Une réponse positive à « Ne fait pas » (case cochée) correspond au codage C et une réponse ",
        u"négative (case non cochée) impose de documenter les adverbes ci-dessous. ",
        u"",
        u"",
        u"LA PERSONNE FAIT SEULE SES TRANSFERTS",
        kSpontanement,
        u" - Totalement en assurant l'ensemble des transferts dans les deux sens ?",
        u" - Correctement sans se mettre en danger et en utilisant éventuellement les aides techniques "
        u"adaptées ?",
        u" - Habituellement chaque fois que cela est nécessaire et souhaité ?",
        u"",
        u"Une réponse positive (case non cochée) à tous les adverbes correspond au code A et une réponse "
        u"négative (case cochée) à certains adverbes (de un à trois) au code B.",
        u"",
        u"Transferts est une variable discriminante utilisée pour le calcul du GIR, c'est la raison pour "
        u"laquelle son nom est écrit en gras.",
    });
}

// Text 2. Its first adverb question is its own wording rather than kSpontanement. It ends on the
// A/B rule split over two entries, so its last line is "négative à certains adverbes (de un à
// trois) au code B. " rather than the one-line kPhraseAB.
QString deplacementsInterieur()
{
    // kPhraseCSansBlanc here follows the C case directly, with no blank line between them.
    return joinLines({
        u"2. Déplacements à l'intérieur ",
        u"",
        u"C'est se déplacer seule dans son lieu de vie, d'une pièce à l'autre et jusqu'aux espaces communs, "
        u"avec ou sans aide technique (canne, déambulateur, fauteuil roulant). ",
        u"",
        kPrecisions,
        u"",
        u"Le lieu de vie comprend le logement et, en établissement, les espaces collectifs habituellement "
        u"fréquentés : couloirs, salle à manger, salons. Le simple passage d'une position à une autre "
        u"relève de la variable Transferts et n'est pas évalué ici.",
        u"",
        u"Une personne qui se déplace en fauteuil roulant et le manœuvre seule, sans aide et sans danger, "
        u"est considérée comme se déplaçant seule. ",
        u"",
        u"LA PERSONNE NE SE DÉPLACE PAS DANS SON LIEU DE VIE",
        u"Elle ne se déplace jamais seule à l'intérieur, même sur de courtes distances : un tiers doit la "
        u"conduire, la pousser ou l'accompagner à chaque déplacement. ",
        kPhraseCSansBlanc,
        u"",
        u"LA PERSONNE SE DÉPLACE SEULE DANS SON LIEU DE VIE",
        u" - Spontanément sans qu'il faille l'inciter ou la stimuler pour se rendre là où elle le "
        u"souhaite ?",
        u" - Totalement en parcourant seule l'ensemble de son lieu de vie, pièces et espaces communs "
        u"compris ?",
        u" - Correctement sans risque de chute ni de mise en danger, avec les aides techniques qui lui "
        u"conviennent ?",
        u" - Habituellement chaque fois qu'elle en a besoin, le jour comme la nuit ?",
        u"",
        u"Une réponse positive à tous les adverbes correspond au code A et une réponse ",
        u"négative à certains adverbes (de un à trois) au code B. ",
    });
}

// Text 3, with two sub-variables, haut and bas, which share one set of questions printed once. Its
// final coding gives A only for AA and C only for CC, otherwise B: haut A with bas C gives B.
QString toilette()
{
    // The CODAGE FINAL sentence is broken over three entries, so it shows as three lines cut
    // mid-phrase, followed by its short table.
    return joinLines({
        u"3. Toilette ",
        u"",
        u"C'est assurer son hygiène corporelle : se laver, se sécher et faire les soins de propreté du "
        u"corps, au lavabo, sous la douche ou dans la baignoire. ",
        u"",
        kPrecisions,
        u"",
        u"Seul l'acte de se laver est évalué ici : la préparation du linge et des produits et l'entretien "
        u"de la salle de bains ne sont pas pris en compte.",
        u"Les soins d'hygiène comprennent aussi le lavage des mains et du visage, le rasage, le coiffage, "
        u"le brossage des dents ou l'entretien des prothèses dentaires. ",
        u"Un aménagement (barres d'appui, siège de douche, gant adapté) ne modifie pas le codage si la "
        u"personne s'en sert seule et sans danger. ",
        u"",
        u"La variable toilette se décompose en deux parties : ",
        u"",
        u"Chacune des deux parties est codée séparément, puis les deux codes sont combinés pour donner la "
        u"modalité de la variable Toilette. ",
        u"",
        u"+ Toilette du haut  ",
        u"Elle concerne le visage, le cou, les bras, les mains, le buste et le dos, ainsi que les soins de "
        u"la bouche et des cheveux. ",
        u"",
        u"+ Toilette du bas  ",
        u"Elle concerne le ventre, la région intime, les jambes et les pieds. ",
        u"",
        u"",
        u"Les questions sont identiques pour chacune des deux sous-variables : ",
        u"",
        u"",
        u"LA PERSONNE NE FAIT PAS SA TOILETTE ",
        u"Elle ne fait jamais seule la partie de la toilette considérée, même en partie : un tiers la fait "
        u"entièrement à sa place. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE FAIT SEULE SA TOILETTE",
        kSpontanement,
        u" - Totalement en lavant seule toutes les parties du corps que couvre la sous-variable ?",
        u" - Correctement avec une hygiène satisfaisante, sans oublier de zone et sans se mettre en "
        u"danger ?",
        u" - Habituellement aussi souvent que son état et ses habitudes de vie le demandent ?",
        u"",
        kPhraseAB,
        u"",
        u"",
        u"CODAGE FINAL ",
        u"Si les modalités des deux sous-variables Toilette du haut et Toilette du bas sont A, la ",
        u"modalité de Toilette est A, si elles sont C, la modalité de Toilette  est C, dans tous les "
        u"autres ",
        u"cas, la modalité de Toilette  est B. ",
        u"",
        u"C'est-à-dire : AA  = A, CC  = C, Autres  = B",
    });
}

// Text 4, with urinary and faecal parts. Its final rule differs from toilette's: a single C is
// enough for C, so CA gives C while AB gives B. The table puts each pair that gives C on its own
// indented line.
QString elimination()
{
    // The closing note sets C by convention for the bedridden case where the urinal or bedpan is
    // always spilt in the bed; other situations follow the usual criteria.
    return joinLines({
        u"4. Élimination urinaire et fécale ",
        u"",
        u"C'est assurer seule l'hygiène de l'élimination urinaire et fécale : aller aux toilettes ou "
        u"utiliser un équipement adapté, s'essuyer et se rhabiller. ",
        u"",
        kPrecisions,
        u"",
        u"La continence n'est pas évaluée ici : une personne incontinente qui change seule et correctement "
        u"ses protections assure son élimination.",
        u"L'usage d'une chaise percée, d'un urinal ou d'un bassin, que la personne vide et nettoie seule, "
        u"fait partie de l'activité évaluée. ",
        u"",
        u"Elle se décompose en deux parties : l’élimination urinaire et l’élimination fécale. ",
        u"",
        u"Les questions sont identiques pour chacune des deux sous-variables : ",
        u"",
        u"",
        u"LA PERSONNE NE FAIT PAS",
        u"Elle n'assure jamais seule l'hygiène de l'élimination considérée : un tiers doit la changer, "
        u"l'essuyer ou la rhabiller à chaque fois. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE ASSURE SEULE",
        kSpontanement,
        u" - Totalement en faisant tous les gestes, de l'installation à l'essuyage et au rhabillage ?",
        u" - Correctement en restant propre, sans souiller ses vêtements ni son environnement ?",
        u" - Habituellement à chaque besoin, de jour comme de nuit ?",
        u"",
        kPhraseABBlanc,
        u"",
        u"CODAGE FINAL ",
        u"Si les modalités de Elimination urinaire et de Elimination fécale sont A, la modalité de "
        u"Elimination est A. La modalité de Elimination est C si la modalité de Elimination urinaire OU si "
        u"la modalité de Elimination anale est C. Dans tous les autres cas la modalité est B. ",
        u"",
        u"C'est-à-dire : AA  = A ",
        u"  CC  = C ",
        u"  CB  = C ",
        u"  BC  = C ",
        u"  CA  = C ",
        u"  AC = C ",
        u"  Autres  = B",
        u"",
        u"Attention ! Situation particulière : ",
        u"Si la personne, alitée, élimine dans un urinal ou un bassin et qu’elle renverse toujours "
        u"l’urinal ou le bassin dans son lit correspond à une situation où il faut « tout refaire à chaque "
        u"fois », le codage de la sous variable concernée sera C par convention, les autres situations "
        u"répondant aux critères habituels définis plus haut.",
    });
}

// Text 5, with three sub-variables, haut, moyen and bas, each coded separately. Final rule: AAA
// gives A, CCC gives C, and any mix such as ACC or AAB gives B.
QString habillage()
{
    // Each sub-variable gets a heading line and a definition line starting with " - ", separated
    // from the next by an empty entry.
    return joinLines({
        u"5. Habillage ",
        u"",
        u"C'est s'habiller, se déshabiller et choisir des vêtements adaptés à la saison et aux "
        u"circonstances. ",
        u"",
        kPrecisions,
        u"",
        u"Les vêtements sont ceux que la personne porte d'ordinaire ; le linge préparé à l'avance par "
        u"l'entourage ne modifie pas le codage si la personne s'habille ensuite seule.",
        u"La mise en place des bas de contention, d'une orthèse ou d'une prothèse fait partie de "
        u"l'activité. ",
        u"",
        u"Les difficultés ne touchent souvent qu'une partie du corps : l'habillage est donc divisé en trois "
        u"sous-variables, codées chacune à part. ",
        u"",
        u"Habillage du haut  ",
        u" - C’est le fait de passer les vêtements par les bras ou par la tête : chemise, pull, gilet. ",
        u"",
        u"Habillage moyen",
        u" - C’est le fait de fermer ses vêtements : boutons, fermetures éclair, ceinture, bretelles. ",
        u"",
        u"Habillage du bas  ",
        u" - C’est le fait de passer les vêtements par les pieds et de se chausser : pantalon, jupe, "
        u"chaussettes, chaussures. ",
        u"",
        u"Les questions sont identiques pour chacune des trois sous-variables : ",
        u"",
        u"",
        u"LA PERSONNE NE S’HABILLE PAS",
        u"Elle ne s'habille et ne se déshabille jamais seule pour la partie considérée : un tiers le fait "
        u"entièrement à sa place. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE S’HABILLE SEULE",
        kSpontanement,
        u" - Totalement en mettant et en retirant seule tous les vêtements de la partie considérée ?",
        u" - Correctement avec des vêtements adaptés, mis dans le bon ordre et à l'endroit ?",
        u" - Habituellement chaque jour et chaque fois qu'il faut se changer ?",
        u"",
        kPhraseABBlanc,
        u"",
        u"",
        u"CODAGE FINAL ",
        u"Si les modalités des trois sous-variables Habillage du haut, Habillage moyen et Habillage du bas "
        u"sont  A, la modalité de Habillage est A, si elles sont C, la modalité de Habillage est C, dans "
        u"tous les autres cas, la modalité de Habillage est B.",
        u"",
        u"C'est-à-dire : AAA  = A",
        u"  CCC  = C",
        u"  Autres  = B",
    });
}

// Text 6, with a single part: it sends shopping to Achats and serving and eating to Alimentation,
// and notes that reheating a ready meal is not enough for A. It closes on kPhraseAB with nothing
// after it.
QString cuisine()
{
    return joinLines({
        u"6. Cuisine ",
        u"",
        u"C'est préparer ses repas et les rendre prêts à être servis. ",
        u"",
        kPrecisions,
        u"",
        u"Seule la préparation est évaluée : les courses relèvent de la variable Achats, le fait de se "
        u"servir et de manger relève de la variable Alimentation. Réchauffer un plat tout prêt sans rien "
        u"cuisiner ne suffit pas pour coder A. ",
        u"",
        u"LA PERSONNE NE FAIT PAS",
        u"Elle ne prépare jamais seule ses repas : ils lui sont apportés tout prêts ou cuisinés par un "
        u"tiers. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE FAIT SEULE",
        kSpontanement,
        u" - Totalement en préparant tout le repas, de l'épluchage à la cuisson ?",
        u" - Correctement avec des repas équilibrés et adaptés à son régime, sans danger avec les "
        u"appareils ?",
        u" - Habituellement chaque jour, pour chacun des repas ?",
        u"",
        kPhraseAB,
    });
}

// Text 7, with parts Se servir and Manger, each under a heading underlined by a line of '=' as
// long as the title. Final rule: AA gives A; CC, BC and CB give C; anything else gives B. So Se
// servir A with Manger C gives B, unlike orientation and cohérence, where any C wins.
QString alimentation()
{
    // Both question lists open with kSpontanementDeuxBlancs and close with kPhraseABBlanc, and
    // three empty entries separate the last of them from CODAGE FINAL.
    return joinLines({
        u"7. Alimentation ",
        u"",
        u"Cette variable concerne deux activités : se servir et manger ",
        u"",
        kPrecisions,
        u"",
        u"La préparation des repas n'est pas évaluée ici : elle relève de la variable Cuisine.",
        u"",
        u"Une alimentation par sonde, entièrement conduite par un tiers, correspond à une personne qui ne "
        u"se sert pas et ne mange pas seule. ",
        u"",
        u"",
        u"Se servir",
        u"=========",
        u"C'est couper la viande, éplucher un fruit, ouvrir un pot, remplir son verre et mettre les "
        u"aliments dans son assiette. ",
        u"",
        u"",
        u"LA PERSONNE NE SE SERT PAS",
        u"Elle ne se sert jamais seule : un tiers doit couper, ouvrir et disposer les aliments à sa "
        u"place. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE SE SERT SEULE",
        kSpontanementDeuxBlancs,
        u" - Totalement en préparant seule tous les aliments du repas ?",
        u" - Correctement en se servant des quantités adaptées et sans se mettre en danger ?",
        u" - Habituellement à chaque repas ?",
        u"",
        kPhraseABBlanc,
        u"",
        u"",
        u"Manger",
        u"======",
        u"C'est porter les aliments à sa bouche et les avaler, une fois le repas servi et préparé. ",
        u"L'usage de couverts adaptés ou d'un verre à bec ne change pas le codage si la personne s'en sert "
        u"seule. ",
        u"",
        u"",
        u"LA PERSONNE NE MANGE PAS SEULE",
        u"Elle doit être nourrie par un tiers à chaque repas, même si elle avale seule ce qu'on lui "
        u"présente. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE MANGE SEULE",
        kSpontanementDeuxBlancs,
        u" - Totalement en terminant seule son repas ?",
        u" - Correctement en mangeant proprement, à un rythme adapté et sans fausse route ?",
        u" - Habituellement à chaque repas et à chaque collation ?",
        u"",
        kPhraseABBlanc,
        u"",
        u"",
        u"",
        u"CODAGE FINAL",
        u"Si les modalités de Se servir et de Manger sont A, Alimentation est A, si elles ont C, "
        u"Alimentation est C. Par contre, si la modalité de Se servir est B et celle de Manger est C, la "
        u"modalité de la variable Alimentation est C, et si la modalité de Se servir est C et celle de "
        u"Manger est B, la modalité de la variable Alimentation est également C. Dans tous les autres cas "
        u"la modalité de Alimentation  est B. ",
        u"",
        u"C'est-à-dire : AA  = A ",
        u"  CC = C ",
        u"  BC = C ",
        u"  CB  = C ",
        u"  Autres  = B",
    });
}

// Text 8: the definition follows the title with no blank line, there is no PRÉCISIONS block, and
// the Spontanément question is its own wording about reminders of times and prescriptions.
QString suiviTraitement()
{
    return joinLines({
        u"8. Suivi du traitement ",
        u"C'est se conformer seule à l'ordonnance : prendre les médicaments prescrits, aux doses et aux "
        u"heures prévues, et faire les soins prescrits. ",
        u"",
        u"LA PERSONNE NE FAIT PAS",
        u"Elle ne prend jamais seule son traitement : un tiers doit préparer et lui donner chaque prise, ou "
        u"vérifier qu'elle la prend. ",
        u"",
        kPhraseC,
        u"",
        u"LA PERSONNE FAIT SEULE",
        u" - Spontanément sans qu'il faille lui rappeler l'heure des prises ou le renouvellement de "
        u"l'ordonnance ?",
        u" - Totalement en suivant l'ensemble des prescriptions, médicaments et soins compris ?",
        u" - Correctement en respectant les doses, les horaires et les modes de prise ?",
        u" - Habituellement tous les jours, sans oubli ni interruption ?",
        u"",
        kPhraseAB,
    });
}

// Text 9: the clarifications list the chores that count, one entry each starting with "- " and
// ending with "; " or ". ", and exclude occasional heavy work.
QString menage()
{
    return joinLines({
        u"9. Ménage ",
        u"C'est effectuer seule l'ensemble des travaux ménagers de son logement. ",
        u"",
        kPrecisions,
        u"",
        u"Les travaux ménagers pris en compte sont notamment : ",
        u"- l'entretien du logement : balayer, passer l'aspirateur, laver les sols, dépoussiérer ; ",
        u"- l'entretien du linge : laver, étendre, repasser, ranger ; ",
        u"- la vaisselle et le rangement de la cuisine ; ",
        u"- la réfection du lit et le changement des draps. ",
        u"",
        u"L'emploi des appareils ménagers (lave-linge, lave-vaisselle, aspirateur) fait partie de "
        u"l'activité lorsque la personne s'en sert seule. ",
        u"",
        u"Les gros travaux occasionnels (lessivage des murs, vitres en hauteur) ne sont pas pris en "
        u"compte : seul l'entretien courant du lieu de vie est évalué. ",
        u"",
        u"",
        u"",
        u"LA PERSONNE NE FAIT PAS",
        u"Elle ne fait jamais seule les travaux ménagers : un tiers les assure entièrement à sa place. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE FAIT SEULE",
        kSpontanementDeuxBlancs,
        u" - Totalement en assurant l'ensemble des travaux ménagers énumérés ci-dessus ?",
        u" - Correctement en gardant son logement et son linge propres et rangés ?",
        u" - Habituellement aussi souvent que l'entretien du logement le demande ?",
        u"",
        kPhraseAB,
    });
}

// Text 10: the definition, the C case and all four adverb questions are its own wording, with
// kPhraseC and kPhraseAB closing the two cases.
QString alerter()
{
    return joinLines({
        u"10. Alerter ",
        u"",
        u"C'est utiliser seule un moyen de communication à distance (téléphone, alarme, sonnette) pour "
        u"demander de l'aide en cas de besoin. ",
        u"",
        u"",
        u"LA PERSONNE NE FAIT PAS",
        u"Elle ne sait pas ou ne peut pas donner l'alerte seule, quel que soit le moyen mis à sa "
        u"disposition. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE FAIT SEULE",
        u" - Spontanément en pensant d'elle-même à appeler quand la situation l'exige ?",
        u" - Totalement en sachant déclencher l'appel et se faire comprendre de celui qui répond ?",
        u" - Correctement en appelant à bon escient la personne ou le service qui convient ?",
        u" - Habituellement à chaque situation qui le justifie, de jour comme de nuit ?",
        u"",
        kPhraseAB,
    });
}

// Text 11: it starts where text 2 stops, at the front door, and sends the use of transport to text
// 12. Like text 2, it takes kPhraseCSansBlanc for the C case.
QString deplacementsExterieur()
{
    return joinLines({
        u"11. Déplacements à l'extérieur ",
        u"",
        u"C'est se déplacer seule hors de son lieu de vie, à partir de la porte d'entrée, à pied ou en "
        u"fauteuil roulant. ",
        u"",
        kPrecisions,
        u"",
        u"En établissement, le lieu de vie s'arrête aux espaces collectifs habituellement fréquentés ; "
        u"au-delà commence l'extérieur.",
        u"L'usage des moyens de transport n'est pas évalué ici : il relève de la variable Transports. ",
        u"",
        u"LA PERSONNE NE SE DÉPLACE PAS HORS DU LIEU DE VIE",
        u"Elle ne sort jamais seule de son lieu de vie : un tiers doit l'accompagner ou la pousser à "
        u"chaque sortie. ",
        u"",
        kPhraseCSansBlanc,
        u"",
        u"",
        u"LA PERSONNE SE DÉPLACE SEULE HORS DU LIEU DE VIE",
        u" - Spontanément en décidant elle-même de sortir, sans qu'il faille l'y inciter ?",
        u" - Totalement en franchissant seule les obstacles du trajet : marches, trottoirs, portes ?",
        u" - Correctement sans se mettre en danger, en sachant où elle va et en revenant ?",
        u" - Habituellement chaque fois qu'elle a besoin ou envie de sortir ?",
        u"",
        kPhraseAB,
    });
}

// Text 12: no PRÉCISIONS block, the definition right under the title, and kSpontanementDeuxBlancs
// for the first question.
QString transports()
{
    return joinLines({
        u"12. Transports ",
        u"C'est utiliser seule un moyen de transport, individuel ou collectif : voiture, taxi, autobus, "
        u"train. ",
        u"",
        u"LA PERSONNE NE FAIT PAS",
        u"Elle n'utilise jamais seule un moyen de transport : un tiers doit l'accompagner ou organiser et "
        u"assurer chacun de ses trajets. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE FAIT SEULE",
        kSpontanementDeuxBlancs,
        u" - Totalement en organisant seule son trajet : réservation, titre de transport, montée et "
        u"descente ?",
        u" - Correctement en arrivant à destination sans se perdre et sans se mettre en danger ?",
        u" - Habituellement chaque fois qu'un déplacement est nécessaire ?",
        u"",
        kPhraseAB,
    });
}

// Text 13: the clarifications count every kind of leisure activity, at home or outside, and all
// four questions are its own wording.
QString activitesTempsLibre()
{
    // The title is followed directly by the definition, then kPrecisions after one empty line.
    return joinLines({
        u"13. Activités du temps libre ",
        u"C'est pratiquer seule des activités de loisir, culturelles ou sociales, de son choix. ",
        u"",
        kPrecisions,
        u"",
        u"Toutes les activités comptent, individuelles ou collectives, au domicile ou au dehors : lecture, "
        u"jeux, jardinage, promenades, visites. L'intérêt que la personne leur porte compte autant que "
        u"leur réalisation. ",
        u"",
        u"LA PERSONNE NE FAIT PAS",
        u"Elle ne pratique jamais seule d'activité de loisir : elle n'en a ni l'idée ni la possibilité sans "
        u"un tiers. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE FAIT SEULE",
        u" - Spontanément en choisissant elle-même ses activités et en prenant l'initiative de s'y "
        u"consacrer ?",
        u" - Totalement en menant ses activités du début à la fin ?",
        u" - Correctement en les pratiquant d'une manière adaptée à ses goûts et à ses capacités ?",
        u" - Habituellement de façon régulière ?",
        u"",
        kPhraseAB,
    });
}

// Text 14: buying at a distance, by phone or internet, counts as doing it alone; the "does alone"
// heading names SES ACHATS.
QString achats()
{
    return joinLines({
        u"14. Achats ",
        u"C'est acquérir seule, directement ou à distance (par téléphone ou par internet), les biens dont "
        u"on a besoin. ",
        u"",
        u"LA PERSONNE NE FAIT PAS",
        u"Elle ne fait jamais seule ses achats : un tiers choisit et achète à sa place ce dont elle a "
        u"besoin. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE FAIT SEULE SES ACHATS",
        u" - Spontanément en pensant d'elle-même à ce qui lui manque pour l'acheter ou le commander ?",
        u" - Totalement en choisissant, payant et rapportant ou faisant livrer ses achats ?",
        u" - Correctement en achetant ce qui convient, en quantités adaptées et à des prix raisonnables ?",
        u" - Habituellement aussi souvent que ses besoins le demandent ?",
        u"",
        kPhraseAB,
    });
}

// Text 15: the title keeps two blanks after "15.", and the three areas managed are listed one per
// entry. The clarifications state that a legal protection measure does not replace observing what
// the person actually does.
QString gestion()
{
    return joinLines({
        u"15.  Gestion ",
        u"",
        u"C'est gérer seule ses propres affaires, c'est-à-dire : ",
        u" - tenir son budget et utiliser ses ressources ; ",
        u" - accomplir ses démarches administratives ; ",
        u" - remplir ses formulaires et régler ses factures. ",
        u"",
        kPrecisions,
        u"",
        u"Seule la gestion des affaires de la personne elle-même est évaluée ; une mesure de protection "
        u"juridique (tutelle, curatelle) ne dispense pas d'observer ce qu'elle fait réellement. ",
        u"",
        u"LA PERSONNE NE GÈRE PAS",
        u"Elle ne s'occupe jamais seule de ses affaires : ",
        u"un tiers tient son budget et fait à sa place toutes ses démarches. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE GÈRE SEULE",
        kSpontanementDeuxBlancs,
        u" - Totalement en prenant en charge l'ensemble de ses affaires, budget et démarches compris ?",
        u" - Correctement en respectant les échéances et sans se mettre en difficulté financière ?",
        u" - Habituellement de façon continue, au fil des mois ?",
        u"",
        kPhraseAB,
    });
}

// Text 16, with parts dans le temps and dans l'espace. Final rule: AA gives A, any C gives C, the
// rest B; so AB gives B and CA gives C. A line "   Guide d’utilisation " follows the first
// kPhraseABBlanc with no blank line before it.
QString orientation()
{
    // Each part heading is followed by a line of '=' ending in a blank, then an empty line before
    // its C case.
    return joinLines({
        u"16. Orientation ",
        u"",
        u"C'est se repérer dans le temps, dans les moments de la journée et dans les lieux. ",
        u"",
        kPrecisions,
        u"",
        u"L'orientation s'apprécie à travers les comportements observés dans la vie quotidienne, et non "
        u"par un test.",
        u"Un trouble de la vue ou de l'audition ne doit pas être pris pour une désorientation : la "
        u"personne qui se repère avec ses aides habituelles est considérée comme orientée. ",
        u"Le repérage est attendu dans les lieux que la personne fréquente d'ordinaire, pas dans un lieu "
        u"qu'elle ne connaît pas. ",
        u"",
        u"",
        u"L'orientation se décompose donc en deux sous-variables : ",
        u"",
        u"",
        u"Orientation dans le temps ",
        u"========================= ",
        u"",
        u"LA PERSONNE NE S’ORIENTE PAS DANS LE TEMPS",
        u"Elle ne sait jamais situer le moment de la journée, le jour, la saison ou l'année, même de façon "
        u"approximative. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE S’ORIENTE SEULE DANS LE TEMPS",
        u" - Spontanément sans qu'il faille lui rappeler le jour ou le moment de la journée ?",
        u" - Totalement en se repérant dans les moments de la journée, les jours, les saisons et les "
        u"années ?",
        u" - Correctement sans confondre le jour et la nuit ni les dates qui la concernent ?",
        u" - Habituellement de façon constante, sans période de confusion ?",
        u"",
        kPhraseABBlanc,
        u"   Guide d’utilisation ",
        u"",
        u"Orientation dans l'espace ",
        u"======================== ",
        u"",
        u"LA PERSONNE NE S’ORIENTE PAS DANS L’ESPACE",
        u"Elle ne se repère jamais seule, ni dans son lieu de vie ni dans son environnement proche. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE S’ORIENTE SEULE DANS L’ESPACE",
        u" - Spontanément en trouvant d'elle-même le chemin des lieux où elle veut se rendre ?",
        u" - Totalement en se repérant dans son logement comme dans le quartier ou l'établissement ?",
        u" - Correctement sans se perdre ni entrer chez autrui ?",
        u" - Habituellement de façon constante, de jour comme de nuit ?",
        u"",
        kPhraseABBlanc,
        u"",
        u"",
        u"CODAGE FINAL ",
        u"Si les modalités des deux sous-variables Orientation dans le temps et Orientation dans l'espace "
        u"sont A, la modalité de Orientation est A. Si l'une des deux sous-variables est C, la modalité de "
        u"Orientation est C. Dans les autres cas, la modalité de Orientation est B. ",
        u"",
        u"",
        u"C'est-à-dire : AA = A   ",
        u"  AB, BA, BB = B ",
        u"  CC, BC, CB, AC, CA = C",
    });
}

// Text 17, with parts Communication and Comportement, and the same final rule as orientation: AA
// is A; AB, BA and BB are B; a C in either part is C.
QString coherence()
{
    // Unlike the other titles, "17. Cohérence" has no trailing blank.
    return joinLines({
        u"17. Cohérence",
        u"",
        u"C'est converser et se comporter de façon logique et sensée, au regard des usages admis dans le "
        u"milieu où l'on vit. ",
        u"",
        kPrecisions,
        u"",
        u"La cohérence s'apprécie au quotidien, à travers les échanges et les conduites de la personne, et "
        u"non par un test.",
        u"",
        u"Une difficulté d'élocution ou une langue étrangère ne doit pas être prise pour une incohérence : ",
        u"c'est le sens des propos et des actes qui est évalué, non leur forme. ",
        u"",
        u"Des troubles de la mémoire ne rendent pas à eux seuls une personne incohérente. ",
        u"",
        u"",
        u"La cohérence se décompose en deux sous-variables analysant différentes fonctions :",
        u"",
        u"",
        u"Communication",
        u"==========",
        u"",
        u"C'est échanger avec autrui de façon compréhensible et adaptée : parler, répondre, se faire "
        u"comprendre par la parole, l'écrit ou le geste. ",
        u"",
        u"LA PERSONNE NE COMMUNIQUE PAS",
        u"Ses propos ou ses réponses n'ont jamais de lien logique avec la situation ou avec ce qu'on lui "
        u"dit. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE COMMUNIQUE",
        u" - Spontanément en prenant d'elle-même l'initiative de l'échange ?",
        u" - Totalement en exprimant et en comprenant tout ce qui la concerne ?",
        u" - Correctement avec des propos sensés et adaptés à son interlocuteur ?",
        u" - Habituellement dans toutes les situations de la vie quotidienne ?",
        u"",
        kPhraseABBlanc,
        u"",
        u"",
        u"Comportement ",
        u"===========",
        u"C'est agir de façon logique et adaptée à la situation, en respectant les usages et la présence "
        u"d'autrui. ",
        u"",
        u"LA PERSONNE NE SE COMPORTE PAS 'NORMALEMENT'",
        u"Ses conduites sont en permanence inadaptées : agitation, déambulation sans but, gestes ou "
        u"attitudes incohérents, mise en danger d'elle-même ou d'autrui. ",
        u"",
        kPhraseC,
        u"",
        u"",
        u"LA PERSONNE SE COMPORTE 'NORMALEMENT'",
        u" - Spontanément sans qu'il faille la reprendre ou la guider ?",
        u" - Totalement dans l'ensemble de ses activités ?",
        u" - Correctement avec des conduites adaptées aux lieux, aux moments et aux personnes ?",
        u" - Habituellement de façon constante, sans épisode de trouble du comportement ?",
        u"",
        kPhraseABBlanc,
        u"",
        u"",
        u"CODAGE FINAL : ",
        u"Si les modalités des deux sous-variables Communication et Comportement sont A, la modalité de "
        u"Cohérence est A. Si l'une des deux sous-variables est C, la modalité de Cohérence est C. Dans "
        u"les autres cas, la modalité de Cohérence est B. ",
        u"",
        u"C'est-à-dire : AA = A   ",
        u"  AB, BA, BB = B ",
        u"  CC, BC, CB, AC, CA = C",
    });
}

}  // namespace

// Gathers the seventeen texts in their numbered order, text n at index n - 1. Under aggregate
// initialisation, a grid::kVariableCount above seventeen leaves the extra entries as empty
// strings, and one below seventeen does not compile. Each call builds every text anew.
std::array<QString, grid::kVariableCount> buildAideString()
{
    // Adding a variable means placing its function here at the position its number gives.
    return {
        transferts(),
        deplacementsInterieur(),
        toilette(),
        elimination(),
        habillage(),
        cuisine(),
        alimentation(),
        suiviTraitement(),
        menage(),
        alerter(),
        deplacementsExterieur(),
        transports(),
        activitesTempsLibre(),
        achats(),
        gestion(),
        orientation(),
        coherence(),
    };
}
