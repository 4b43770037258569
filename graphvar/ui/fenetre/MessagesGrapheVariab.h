/*
 * Holds the window's fixed wording as constants, which the window's code places on buttons, menus,
 * hints and message boxes. Some strings carry marks that their users interpret: "&" before a
 * shortcut letter, "%1" where a value is inserted, ";;" between file filters. Spaces at the start
 * or end belong to the text too. The constants are inline, so several source files can include
 * them without duplicate definitions.
 */
#pragma once
// The French texts of the variables graph window. Tests compare them exactly. A "|" separates a short hint from
// the long one shown in the status bar.
inline constexpr const char* TxtGraphe = "Graphe";

// graph tool bar
inline constexpr const char* TxtOutils = "Outils";
inline constexpr const char* TxtModele = "Modèle";
inline constexpr const char* TxtCoord = "Coord.";
inline constexpr const char* TxtIncert = "Incert.";
inline constexpr const char* TxtAuto = "Auto";
inline constexpr const char* TxtLoupe = "Loupe";
inline constexpr const char* TxtZoomAr = "Zoom ar.";
inline constexpr const char* TxtManuel = "Manuel";
inline constexpr const char* TxtGraphes = "Graphes";
inline constexpr const char* TxtAnimation = "Animation";
inline constexpr const char* TxtVecteurs = "Vecteurs";
inline constexpr const char* TxtCopierGr = "Copier gr.";
inline constexpr const char* TxtCB = "C.B.";
inline constexpr const char* TxtTirage = "Tirage";
inline constexpr const char* HintEchelleBloquee = "Echelle bloquée|Modification de l'échelle ou déblocage de celle-ci";
inline constexpr const char* HintRetourAuto = "Echelle bloquée => retour à l'échelle automatique";
inline constexpr const char* HintEchelleManuelle =
    "Echelle manuelle|Définition manuelle de l'échelle et blocage de celle-ci";
inline constexpr const char* HintEchelleAuto = "Echelle automatique";
inline constexpr const char* TxtAffIncert = "Affichage des incertitudes";

// quantity tool bar
inline constexpr const char* HintBarreGrandeurs = "Cliquer pour définir les ordonnées";
inline constexpr const char* TxtBarreGrandeurs = "   Cliquer pour définir l'ordonnée ; clic droit -> à droite";
// The final space and the "=" opening the next text let a name stand between them: with "U" they
// read "Clic U=ordonnée ; clic droit : à droite".
inline constexpr const char* HintGrandeur1 = "Clic ";
inline constexpr const char* HintGrandeur2 = "=ordonnée ; clic droit : à droite";

// layouts, residuals, copies
inline constexpr const char* TxtUnGraphe = "&1 graphe";
inline constexpr const char* TxtDeuxGraphesVert = "2ième graphe à côté";
inline constexpr const char* TxtDeuxGraphesHoriz = "2ième graphe en-dessous";
// Qt underlines the letter after "&" as the keyboard shortcut, here R; two entries of one menu
// should not share a letter.
inline constexpr const char* TxtResidusItem = "&Résidus";
inline constexpr const char* TxtResidusStudent = "Résidus studentisés";
inline constexpr const char* TxtNonDisponible = "Non disponible ; cliquer sur ajuster";
inline constexpr const char* Txt95 = "95%";
inline constexpr const char* TxtMetafile = "metafile";
inline constexpr const char* TxtJpeg = "Jpeg";
inline constexpr const char* TxtBitmap = "bitmap";
inline constexpr const char* TxtPng = "Png";
inline constexpr const char* HintMetafile = "Copie le graphe comme metafile (vectoriel)";
inline constexpr const char* TxtEnregistrerGraphe = "Enregistrer graphe";
inline constexpr const char* TxtImprimerGraphe = "Imprimer graphe";
// ChoixImageGraphe splits this at ";;" into six filters. Their extensions must match those
// NomImageGraphe accepts, or a format offered here is refused after it is chosen.
inline constexpr const char* TxtFiltresGraphe =
    "PNG (*.png);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp);;SVG (*.svg);;PDF (*.pdf);;Metafichier Windows (*.emf)";
// The value inserted brings its own dot: "gif" shows as "Format « .gif » impossible". The formats
// listed in the sentence need to follow the writers.
inline constexpr const char* MsgFormatRefuse =
    "Format « %1 » impossible : enregistrer le graphe en PNG, JPEG, BMP, SVG, PDF ou EMF";
inline constexpr const char* MsgFichierExiste = "Le fichier %1 existe déjà. Le remplacer ?";

// paint warnings
inline constexpr const char* MsgVerifOrtho = "Vérifier l'option \"orthonormé\" (boite de dialogue coordonnées)";
inline constexpr const char* MsgVerifInverse = "Vérifier la graduation inverse (boite de dialogue coordonnées)";

// modelling panel
inline constexpr const char* TxtAjuster = "Ajuster";
inline constexpr const char* TxtMaj = "Mise à jour";
inline constexpr const char* HintMaj =
    "Mise à jour|Prise en compte des modifications du modèle (raccourci clavier F2 ou deux validations) (F2)";
// The final space is part of the text, so trimming it changes what an exact comparison sees.
inline constexpr const char* TxtTraceAuto = "Tracé auto. ";
inline constexpr const char* TxtEquaDiff = "Equa. diff.";
inline constexpr const char* TxtAngle = "Angle";
// Same wording as TxtModele but a separate constant, so changing one leaves the other alone.
inline constexpr const char* TxtModeleMemo = "Modèle";
inline constexpr const char* TxtParametres = "Paramètres";
inline constexpr const char* TxtResultats = "Résultats";
inline constexpr const char* MsgAngleRadian = "Angle en radian";
inline constexpr const char* MsgAngleDegre = "Angle en degré";
inline constexpr const char* TxtMoinsRapide = "<<";
inline constexpr const char* TxtMoins = "<";
inline constexpr const char* TxtPlus = ">";
inline constexpr const char* TxtPlusRapide = ">>";
inline constexpr const char* TxtSigne = "±";
// By their wording, the four hints from here to HintPlusRapide turn a parameter of 10 into 5, 9.8,
// 10.2 and 20.
inline constexpr const char* HintMoinsRapide = "/2|Divise le paramètre par 2";
inline constexpr const char* HintMoins = "-2%|Diminue le paramètre de 2 %";
inline constexpr const char* HintPlus = "+2%|Augmente le paramètre de 2 %";
inline constexpr const char* HintPlusRapide = "x2|Multiplie le paramètre par 2";
// Nothing stands before the "|", so the short hint is empty and only the long one has words.
inline constexpr const char* HintSigne = "|Changer le signe du paramètre";
inline constexpr const char* TxtValeurInitiale = "0.123456";
// Carries a shortcut mark on the i; TxtIntersection is the same wording without it.
inline constexpr const char* TxtIntersectionTer = "Tracé des &intersections";
inline constexpr const char* TxtIntersection = "Tracé des intersections";
inline constexpr const char* TxtModelisation = "Modélisation";
inline constexpr const char* TxtPagesIndependantes = "&Pages indépendantes";

// origin change
inline constexpr const char* TxtChangementOrigine = "Changement d'origine";
// Ends with a space, like TxtCree, so that a name can be appended directly.
inline constexpr const char* TxtChangeOrigine = "Change l'origine de ";
inline constexpr const char* TxtCree = "Crée ";
inline constexpr const char* TxtAnnuler = "&Annuler";
