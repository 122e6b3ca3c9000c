#include "app/HelpTexts.h"

QString ManualText()
{
    static const QStringList lines = {
        QStringLiteral(
            "Tavelor Pro est un utilitaire pour Mac, PC et Linux qui permet de coder la nouvelle grille "
            "AGGIR de 2008, décrite dans le décret n° 2008-821 (publié au Journal officiel du 23 août 2008). "
            "Il conserve vos patients et leurs grilles sur votre ordinateur, calcule le GIR au fil du "
            "codage, vérifie la cohérence des réponses et imprime chaque grille sur une page."),
        QStringLiteral(""),
        QStringLiteral("============="),
        QStringLiteral("MODE D'EMPLOI"),
        QStringLiteral("============="),
        QStringLiteral(""),
        QStringLiteral("Au premier lancement, la fenêtre principale présente trois zones :"),
        QStringLiteral(" - en haut, la recherche ou la création d'un patient et d'une grille ;"),
        QStringLiteral(" - au milieu, la liste des patients ;"),
        QStringLiteral(" - en bas, la liste des grilles du patient sélectionné."),
        QStringLiteral(""),
        QStringLiteral("Pour créer un nouveau patient et sa grille, cliquez sur le bouton \"Créer un nouveau "
                       "patient et une nouvelle grille\". Renseignez l'identité du patient, codez la grille, "
                       "puis cliquez sur \"Enregistrer et fermer\", en bas à droite de la grille."),
        QStringLiteral(""),
        QStringLiteral(
            "Pour retrouver un patient, tapez par exemple le début de son nom puis lancez la recherche : "
            "tous les patients dont le nom commence ainsi s'affichent dans la liste des patients."),
        QStringLiteral(""),
        QStringLiteral("Cliquez sur un patient pour afficher ses grilles dans la seconde liste."),
        QStringLiteral(""),
        QStringLiteral("Pour faire une nouvelle grille à un patient déjà enregistré, sélectionnez-le puis "
                       "cliquez sur \"Créer une nouvelle grille\"."),
        QStringLiteral(""),
        QStringLiteral("Pour revoir une grille enregistrée, sélectionnez-la dans la seconde liste puis "
                       "cliquez sur \"Visualiser la grille sélectionnée dans la liste ci-dessus\"."),
        QStringLiteral(""),
        QStringLiteral("==================="),
        QStringLiteral("Détail d'une grille"),
        QStringLiteral("==================="),
        QStringLiteral(""),
        QStringLiteral("Chacune des 17 variables (aussi appelées items) doit être codée, avec au moins une "
                       "case cochée sur chaque ligne. Lorsque la personne réalise une activité sans "
                       "difficulté, cochez la case \"Aucun adverbe ne pose problème\" : la variable est "
                       "ainsi marquée comme examinée, et vous êtes sûr de n'en oublier aucune."),
        QStringLiteral(""),
        QStringLiteral("Le GIR s'affiche de lui-même dès que les 17 items sont codés. Il ne tient compte que "
                       "de 8 des 17 variables, celles qui apparaissent en gras sur la grille, selon les "
                       "règles du décret n° 2008-821."),
        QStringLiteral(""),
        QStringLiteral("Lorsque vous cochez trois adverbes pour une même variable (niveau B), Tavelor Pro "
                       "vous demande de confirmer. Une réponse négative à trois adverbes, ou plus rarement à "
                       "deux, peut en effet traduire une situation C bien réelle : ce que la personne fait "
                       "encore d'elle-même ne suffit plus, et il faut faire à sa place. C'est pourquoi la "
                       "case \"NE FAIT PAS\" vient avant les adverbes : lorsque la personne ne réalise pas "
                       "l'activité, cochez-la plutôt que de décrire l'activité adverbe par adverbe."),
        QStringLiteral(""),
        QStringLiteral(
            "Pour les GIR 5 et 6, une lettre A, B ou C est ajoutée au GIR. Elle est tirée des variables "
            "DEPLACEMENTS EXTERIEURS (DE) et ALERTER (AL), et reprend le plus dégradé des deux niveaux :"),
        QStringLiteral(" - DE = A et AL = A donnent A ;"),
        QStringLiteral(" - DE = A et AL = B donnent B ;"),
        QStringLiteral(" - DE = B et AL = A donnent B ;"),
        QStringLiteral(" - DE = B et AL = B donnent B ;"),
        QStringLiteral(" - DE = A et AL = C donnent C ;"),
        QStringLiteral(" - DE = B et AL = C donnent C ;"),
        QStringLiteral(" - DE = C et AL = A donnent C ;"),
        QStringLiteral(" - DE = C et AL = B donnent C ;"),
        QStringLiteral(" - DE = C et AL = C donnent C."),
        QStringLiteral(""),
        QStringLiteral("La case \"Afficher les bulles d'aide\" fait apparaître une fenêtre d'aide lorsque la "
                       "souris passe sur le nom de chacune des 17 variables."),
        QStringLiteral(""),
        QStringLiteral("============="),
        QStringLiteral("VERIFICATION DU CODAGE"),
        QStringLiteral("============="),
        QStringLiteral(""),
        QStringLiteral("Le bouton \"Vérifier le codage\" apparaît dès que le GIR est affiché. Un clic sur ce "
                       "bouton lance cinq contrôles :"),
        QStringLiteral(""),
        QStringLiteral("1. Aucune anomalie possible : le message \"Il n'y a aucune incohérence évidente dans "
                       "cette évaluation\" s'affiche."),
        QStringLiteral(""),
        QStringLiteral("2. Déplacements intérieurs est codé A pour une personne codée C par ailleurs en "
                       "Cohérence ou en Orientation."),
        QStringLiteral(""),
        QStringLiteral(
            "3. Cohérence, Orientation, Transferts ou Déplacements intérieurs est codé C alors que plusieurs "
            "des variables Toilette, Habillage, Elimination et Alimentation sont codées A ; ou encore "
            "Cohérence ou Orientation est codé C alors que Déplacements intérieurs est codé A."),
        QStringLiteral(""),
        QStringLiteral("4. Cohérence ou Orientation est codé C alors que Déplacements intérieurs, Gestion, "
                       "Achats et Suivi du traitement sont codés A."),
        QStringLiteral(""),
        QStringLiteral("5. Toilette, Habillage, Elimination et Alimentation sont dégradées (au moins deux C, "
                       "ou trois B et un C) alors que Cohérence, Orientation, Transferts et Déplacements "
                       "intérieurs sont tous codés A."),
        QStringLiteral(""),
        QStringLiteral(
            "Pour chaque situation relevée, le nom des variables en cause s'affiche en gras, les codes "
            "douteux en rouge et les autres en vert. Une situation relevée peut être bien réelle ; elle peut "
            "aussi venir d'une sous-estimation. Vérifiez alors les quatre adverbes des variables concernées, "
            "et surtout \"spontanément\" et \"habituellement\"."),
        QStringLiteral(""),
        QStringLiteral("Les situations 3 et 5 correspondent au contrôle de cohérence que prévoit la "
                       "réglementation lors de la validation des GIR en établissement."),
        QStringLiteral(""),
        QStringLiteral("============="),
        QStringLiteral("STATISTIQUES"),
        QStringLiteral("============="),
        QStringLiteral(""),
        QStringLiteral("Le bouton \"Statistiques\" ouvre un écran qui répartit les patients par tranche "
                       "d'âge et par GIR. Pour qu'un patient y soit compté, sa date de naissance doit être "
                       "renseignée sur sa fiche : l'âge seul ne suffit pas."),
        QStringLiteral(""),
        QStringLiteral("============="),
        QStringLiteral("RAPPEL"),
        QStringLiteral("============="),
        QStringLiteral(""),
        QStringLiteral("Les groupes iso-ressources :"),
        QStringLiteral(""),
        QStringLiteral(
            "Le GIR est calculé à partir des huit premières variables, qui décrivent l'activité corporelle "
            "et mentale de la personne. Les deux dernières variables discriminantes, Déplacements extérieurs "
            "et Alerter, mesurent surtout l'isolement de la personne à domicile."),
        QStringLiteral(""),
        QStringLiteral(" - GIR 1 : personnes confinées au lit ou au fauteuil, dont les fonctions mentales "
                       "sont gravement altérées, et qui ont besoin d'une présence continue d'intervenants."),
        QStringLiteral(" - GIR 2 : personnes confinées au lit ou au fauteuil dont les fonctions mentales ne "
                       "sont pas totalement altérées et qui ont besoin d'une aide pour la plupart des "
                       "activités de la vie courante ; ou personnes dont les fonctions mentales sont "
                       "altérées mais qui ont gardé la capacité de se déplacer."),
        QStringLiteral(" - GIR 3 : personnes qui ont gardé leur autonomie mentale et une partie de leur "
                       "autonomie pour se déplacer, mais qui ont besoin chaque jour, et plusieurs fois par "
                       "jour, d'une aide pour les soins corporels."),
        QStringLiteral(" - GIR 4 : personnes qui n'assurent pas seules leurs transferts mais qui, une fois "
                       "levées, se déplacent à l'intérieur de leur logement, avec parfois une aide pour la "
                       "toilette et l'habillage ; ou personnes sans difficulté pour se déplacer mais qui ont "
                       "besoin d'une aide pour les soins corporels et les repas."),
        QStringLiteral(" - GIR 5 : personnes qui n'ont besoin que d'une aide ponctuelle pour la toilette, la "
                       "préparation des repas et le ménage."),
        QStringLiteral(
            " - GIR 6 : personnes qui restent autonomes pour les actes essentiels de la vie courante."),
        QStringLiteral(""),
        QStringLiteral("Les groupes 5 et 6 :"),
        QStringLiteral(""),
        QStringLiteral("En établissement, la personne vit dans un cadre qui répond de lui-même aux besoins "
                       "de sortie et d'alerte : la lettre ajoutée au GIR 5 ou 6 y compte peu. A domicile, "
                       "les variables Déplacements extérieurs et Alerter définissent trois sous-groupes :"),
        QStringLiteral(" - C : la personne ne sort pas seule et ne peut pas donner l'alerte ; elle est "
                       "isolée et a besoin d'une surveillance régulière ou d'un moyen d'alerte adapté."),
        QStringLiteral(" - B : la personne sort ou donne l'alerte avec difficulté ; une aide ponctuelle ou "
                       "un passage régulier est nécessaire."),
        QStringLiteral(" - A : la personne sort seule et sait donner l'alerte ; elle n'est pas isolée."),
        QStringLiteral(""),
        QStringLiteral("Le contenu de cette fenêtre d'aide s'étoffera en fonction de vos remarques ...."),
    };
    return lines.join(QLatin1Char('\n'));
}

QStringList StatisticsHelpLines()
{
    return {
        QStringLiteral(
            "Entrez une date puis cliquez sur le bouton 'Afficher' pour remplir la liste située en dessous."),
        QStringLiteral(""),
        QStringLiteral(
            "Les 9 premières lignes de cette liste (en vert) concernent le nombre total de patients et de "
            "grilles présentent dans la base de données indépendament de la date que vous venez de saisir "
            "ci-dessus. Exemple : Si vous avez 2 patients pour lesquels vous avez réalisé deux grilles pour "
            "le 1er et 3 grilles pour le second. Vous aurez :"),
        QStringLiteral(" - Nombre total de patients : 2"),
        QStringLiteral(" - Nombre total de grilles : 5"),
        QStringLiteral(" - Suivi de la répartition de l'ensemble des GIR de ces 5 grilles."),
        QStringLiteral(" - 'Nb de patients sans âge' indique le nombre de patients pour lesquels vous n'avez "
                       "pas renseigné le champs date de naissance donc les patients qui ne seront pas pris "
                       "en compte dans le reste de la liste (lignes blanches)."),
        QStringLiteral(""),
        QStringLiteral(
            "Les autres lignes (en blanc) de la liste sont calculées en fonction de la date que vous avez "
            "saisie en haut de cet écran. Cette partie de la liste ne comptabilise qu'une seule grille par "
            "patient. Il s'agit de la grille dont la date d'évaluation est la plus proche tout en étant "
            "antérieure à la date que vous avez saisie. Exemple : Nous sommes le 20/02/2009. Vous avez un "
            "patient né le 01/02/1949 pour lequel vous avez réalisé 3 grilles les 15/02/2009 (GIR 3), "
            "14/01/2008 (GIR 4), et 10/01/2007 (GIR 5)."),
        QStringLiteral(""),
        QStringLiteral(
            " - Si en haut de la liste vous entrez laissez la date du 20/02/2009 alors le patient sera "
            "comptabilisé dans la ligne 'Nb de patients entre 60 et 64 ans' et c'est la grille du 15/02/2009 "
            "qui sera prise en compte et comptabilisée dans la ligne 'Dont GIR 3'"),
        QStringLiteral(""),
        QStringLiteral(" - Si vous entrez la date du 20/01/2009 alors le patient sera comptabilisé dans la "
                       "ligne 'Nb de patients entre 55 et 59 ans' car à la date 20/01/2009 il n'avait pas "
                       "encore 60 ans. C'est la grille faite le 14/01/2008 (GIR 4) qui sera prise en compte "
                       "car c'est la dernière grille dont vous disposiez à l'époque pour ce patient. Elle "
                       "sera donc comptabilisé dans la ligne 'Dont GIR 4'."),
        QStringLiteral(" "),
        QStringLiteral(" Le GMP (GIR Moyen Pondéré) est calculé à partir des grilles des patients disposant "
                       "d'une date de naissance. La formule appliquée pour obtenir le GMP est : (Nbre de GIR "
                       "1 x 1000 + Nbre de GIR 2 x 840 + Nbre de GIR 3 x 660 + Nbre de GIR 4 x 420 + Nbre de "
                       "GIR 5 x 250 + Nbre de GIR 6 x 70 ) / Nbre de grilles. Dans cette version du logiciel "
                       "les valeurs 1000, 840, ... 70 ne sont pas modifiables par l'utilisateur."),
        QStringLiteral(" "),
        QStringLiteral(" Cliquez sur le bouton 'Mettre dans le presse-papier' pour placer l'ensemble du "
                       "contenu du tableau dans le presse-papier. Vous pouvez ensuite coller le contenu du "
                       "presse papier dans un logiciel de type taleur, traitement de texte, ..."),
        QStringLiteral(" "),
        QStringLiteral(" Cliquez sur le bouton 'Exporter vers fichier' pour placer le contenu du tableau "
                       "dans un fichier de type 'texte' que vous pourrez ouvrir un autre logiciel de type "
                       "traitement de texte ou tableau, ou envoyer par email."),
        QStringLiteral(" "),
        QStringLiteral(
            "Pour choisir le format du contenu qui sera placé dans le presse-papier ou dans le fichier vous "
            "pouvez utilisez le menu déroulant situé à droite du bouton 'Fermer'. Si vous choisissez 'Liste' "
            "le contenu sera identique à la liste de cet écran. Si vous choisissez 'Tableau', la liste "
            "ci-dessus sera placée dans le presse-papier ou le fichier sous forme d'un tableau où les lignes "
            "'Dont GIR ...\" deviendront des colonnes. Cette option est particulièrement adaptée pour être "
            "collée dans un tableur. Essayez et vous comprendrez immédiatement l'intéret de cette option."),
    };
}
