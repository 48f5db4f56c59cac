<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Converts lengths between prototype feet, inches and millimetres and N scale (1:160)
millimetres and inches, or any other model scale. Opens the sheet file FILE when
one is given.

--convert reads the sheet file INPUT, converts every line from the box it was typed
in, and writes the sheet file to --output or to standard output, without a window.
A length that is not a number is an error, never a zero. On an error it prints the
file, the row and what is wrong, creates no output file and exits with status 2.</source>
        <translation>Convertit des longueurs entre pieds, pouces et millimètres du prototype et millimètres
et pouces à l&apos;échelle N (1:160) ou à toute autre échelle de modèle. Ouvre le fichier
de feuille FILE s&apos;il est donné.

--convert lit le fichier de feuille INPUT, convertit chaque ligne à partir de la case
où elle a été saisie et écrit le fichier de feuille dans --output ou sur la sortie
standard, sans fenêtre. Une longueur qui n&apos;est pas un nombre est une erreur, jamais un
zéro. En cas d&apos;erreur, il indique le fichier, la ligne et le problème, ne crée aucun
fichier de sortie et se termine avec le statut 2.</translation>
    </message>
    <message>
        <source>Convert the sheet file &lt;INPUT&gt;.</source>
        <translation>Convertir le fichier de feuille &lt;INPUT&gt;.</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>INPUT</translation>
    </message>
    <message>
        <source>1:R</source>
        <translation>1:R</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>A sheet file to open.</source>
        <translation>Un fichier de feuille à ouvrir.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[FILE]</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argument inattendu « %1 ».</translation>
    </message>
    <message>
        <source>--%1 needs --convert.</source>
        <translation>--%1 demande --convert.</translation>
    </message>
    <message>
        <source>--scale &apos;%1&apos; is not a scale; expected 1:R with R from 1 to 100000.</source>
        <translation>--scale « %1 » n&apos;est pas une échelle ; attendu 1:R avec R de 1 à 100000.</translation>
    </message>
    <message>
        <source>With --convert: write the sheet at the scale 1:&lt;R&gt; instead, with the same prototype lengths and the model&apos;s converted.</source>
        <translation>Avec --convert : écrire la feuille à l&apos;échelle 1:&lt;R&gt;, avec les mêmes longueurs réelles et les longueurs du modèle converties.</translation>
    </message>
    <message>
        <source>--to-scale &apos;%1&apos; is not a scale; expected 1:R with R from 1 to 100000.</source>
        <translation>--to-scale « %1 » n&apos;est pas une échelle ; attendu 1:R avec R de 1 à 100000.</translation>
    </message>
    <message>
        <source>Write the templates at true size of the sheet file &lt;INPUT&gt; (a strip for each length, a scale rule, a calibration bar) to the PDF file --output.</source>
        <translation>Écrire les gabarits en vraie grandeur du fichier de feuille &lt;INPUT&gt; (une bande pour chaque longueur, une règle à l&apos;échelle, une barre de contrôle) dans le fichier PDF --output.</translation>
    </message>
    <message>
        <source>With --convert or --templates: the scale 1:&lt;R&gt; for a file that gives none (1:160 by default); a file&apos;s own scale wins.</source>
        <translation>Avec --convert ou --templates : l&apos;échelle 1:&lt;R&gt; pour un fichier qui n&apos;en donne pas (1:160 par défaut) ; l&apos;échelle du fichier l&apos;emporte.</translation>
    </message>
    <message>
        <source>With --convert: write to &lt;OUT&gt; instead of standard output; with --templates: the PDF file. &lt;OUT&gt; is replaced only once the whole file is written.</source>
        <translation>Avec --convert : écrire dans &lt;OUT&gt; au lieu de la sortie standard ; avec --templates : le fichier PDF. &lt;OUT&gt; n&apos;est remplacé qu&apos;une fois le fichier entier écrit.</translation>
    </message>
    <message>
        <source>With --templates: the paper, a4 or letter (by default the locale&apos;s).</source>
        <translation>Avec --templates : le papier, a4 ou letter (par défaut celui des paramètres régionaux).</translation>
    </message>
    <message>
        <source>PAPER</source>
        <translation>PAPER</translation>
    </message>
    <message>
        <source>--convert and --templates cannot go together.</source>
        <translation>--convert et --templates ne vont pas ensemble.</translation>
    </message>
    <message>
        <source>--%1 needs --convert or --templates.</source>
        <translation>--%1 demande --convert ou --templates.</translation>
    </message>
    <message>
        <source>--%1 needs --templates.</source>
        <translation>--%1 demande --templates.</translation>
    </message>
    <message>
        <source>--templates needs --output, the PDF file to write.</source>
        <translation>--templates demande --output, le fichier PDF à écrire.</translation>
    </message>
    <message>
        <source>--paper &apos;%1&apos; is not a paper; expected a4 or letter.</source>
        <translation>--paper « %1 » n&apos;est pas un papier ; attendu a4 ou letter.</translation>
    </message>
</context>
<context>
    <name>CompareScalesModel</name>
    <message>
        <source>%1%</source>
        <comment>a percentage: 183.70%</comment>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>200%</source>
        <comment>a copy enlarged by 200%</comment>
        <translation>200 %</translation>
    </message>
    <message>
        <source>%1 then %2</source>
        <comment>copies made one after the other</comment>
        <translation>%1 puis %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>an enlargement and the copies that make it: 333.33%: 200% then 166.67%</comment>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1 (the sheet&apos;s scale)</source>
        <translation>%1 (échelle de la feuille)</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>Model mm</source>
        <translation>mm modèle</translation>
    </message>
    <message>
        <source>Model inches</source>
        <translation>Pouces modèle</translation>
    </message>
    <message>
        <source>Enlargement</source>
        <translation>Agrandissement</translation>
    </message>
    <message>
        <source>Enlarged from %1</source>
        <comment>from the sheet&apos;s scale: Enlarged from N 1:160</comment>
        <translation>Agrandi depuis %1</translation>
    </message>
</context>
<context>
    <name>CompareScalesPanel</name>
    <message>
        <source>Compare Scales</source>
        <translation>Comparer les échelles</translation>
    </message>
    <message>
        <source>Scales compared with the sheet&apos;s</source>
        <translation>Échelles comparées à celle de la feuille</translation>
    </message>
</context>
<context>
    <name>CustomScaleDialog</name>
    <message>
        <source>Custom Scale</source>
        <translation>Échelle personnalisée</translation>
    </message>
    <message>
        <source>Scale 1:</source>
        <translation>Échelle 1:</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>A number from %1 to %2, decimals allowed, such as %3.</source>
        <translation>Un nombre de %1 à %2, décimales permises, par exemple %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a scale. </source>
        <translation>« %1 » n&apos;est pas une échelle. </translation>
    </message>
    <message>
        <source>&amp;Keep as:</source>
        <translation>&amp;Garder sous le nom :</translation>
    </message>
    <message>
        <source>Keep as</source>
        <translation>Garder sous le nom</translation>
    </message>
    <message>
        <source>Name (optional)</source>
        <translation>Nom (facultatif)</translation>
    </message>
    <message>
        <source>%1 is %2 already; choose it in the Scale menu.</source>
        <translation>%1 est déjà %2 ; choisissez-la dans le menu Échelle.</translation>
    </message>
    <message>
        <source>%1 is kept as %2 already; rename it under Manage Scales.</source>
        <translation>%1 est déjà gardée sous le nom %2 ; renommez-la dans « Gérer les échelles ».</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2.</source>
        <translation>%1 n&apos;a pas pu être enregistré : %2.</translation>
    </message>
    <message>
        <source>Clear Line</source>
        <translation>Effacer la ligne</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>%1 could not be saved: line %2: %3.</source>
        <translation>%1 n&apos;a pas pu être enregistré : ligne %2 : %3.</translation>
    </message>
    <message>
        <source>Change Scale</source>
        <translation>Changer d&apos;échelle</translation>
    </message>
    <message>
        <source>Typing</source>
        <translation>Saisie</translation>
    </message>
    <message>
        <source>Convert Scale</source>
        <translation>Convertir à l’échelle</translation>
    </message>
</context>
<context>
    <name>Fault</name>
    <message>
        <source>column %1 appears twice (columns %2 and %3)</source>
        <translation>la colonne %1 apparaît deux fois (colonnes %2 et %3)</translation>
    </message>
    <message>
        <source>not UTF-8 (byte %1); save the file as UTF-8</source>
        <translation>pas en UTF-8 (octet %1) ; enregistrez le fichier en UTF-8</translation>
    </message>
    <message>
        <source>not UTF-8 (byte %1 at the end); save the file as UTF-8</source>
        <translation>pas en UTF-8 (octet %1 à la fin) ; enregistrez le fichier en UTF-8</translation>
    </message>
    <message>
        <source>not UTF-8 (byte %1 followed by %2); save the file as UTF-8</source>
        <translation>pas en UTF-8 (octet %1 suivi de %2) ; enregistrez le fichier en UTF-8</translation>
    </message>
    <message>
        <source>a quoted field starts here and is never closed</source>
        <translation>un champ entre guillemets commence ici et n&apos;est jamais fermé</translation>
    </message>
    <message>
        <source>a record of more than %1 MiB starts here; is this a sheet file?</source>
        <translation>un enregistrement de plus de %1 Mio commence ici ; est-ce un fichier de feuille ?</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>ne peut pas être lu</translation>
    </message>
    <message>
        <source>%1 cells, but the header names %2 columns</source>
        <translation>%1 cellules, mais l&apos;en-tête nomme %2 colonnes</translation>
    </message>
    <message>
        <source>more than %1 lines; a sheet holds at most %1</source>
        <translation>plus de %1 lignes ; une feuille contient au plus %1</translation>
    </message>
    <message>
        <source>&apos;Source&apos; is &apos;%1&apos;, but %1 is empty</source>
        <translation>« Source » vaut « %1 », mais %1 est vide</translation>
    </message>
    <message>
        <source>&apos;Source&apos; is &apos;%1&apos;, but Feet and Inches are empty</source>
        <translation>« Source » vaut « %1 », mais Pieds et Pouces sont vides</translation>
    </message>
    <message>
        <source>%1 is %2, not a number</source>
        <translation>%1 vaut %2, ce n&apos;est pas un nombre</translation>
    </message>
    <message>
        <source>%1 is %2, too large to convert</source>
        <translation>%1 vaut %2, trop grand pour être converti</translation>
    </message>
    <message>
        <source>&apos;Scale&apos; is %1 here but %2 on line %3; a sheet has one scale</source>
        <translation>« Échelle » vaut %1 ici mais %2 à la ligne %3 ; une feuille a une seule échelle</translation>
    </message>
    <message>
        <source>cannot be opened (%1)</source>
        <translation>ne peut pas être ouvert (%1)</translation>
    </message>
    <message>
        <source>cannot be written (%1)</source>
        <translation>ne peut pas être écrit (%1)</translation>
    </message>
    <message>
        <source>standard output: cannot be written</source>
        <translation>sortie standard : ne peut pas être écrite</translation>
    </message>
    <message>
        <source>a temporary file for the rows before the first scale cannot be made (%1)</source>
        <translation>un fichier temporaire pour les lignes avant la première échelle ne peut pas être créé (%1)</translation>
    </message>
    <message>
        <source>the rows before the first scale cannot be kept (%1)</source>
        <translation>les lignes avant la première échelle ne peuvent pas être conservées (%1)</translation>
    </message>
    <message>
        <source>the file is empty; its first row must name the columns (Feet, Inches, Millimetres, Model millimetres, Model inches, Information, Source, Scale)</source>
        <translation>le fichier est vide ; sa première ligne doit nommer les colonnes (Pieds, Pouces, Millimètres, Millimètres modèle, Pouces modèle, Information, Source, Échelle)</translation>
    </message>
    <message>
        <source>unknown column %1; expected Feet, Inches, Millimetres, Model millimetres, Model inches, Information, Source, Scale</source>
        <translation>colonne inconnue %1 ; attendu : Pieds, Pouces, Millimètres, Millimètres modèle, Pouces modèle, Information, Source, Échelle</translation>
    </message>
    <message>
        <source>column %1 has no name; expected Feet, Inches, Millimetres, Model millimetres, Model inches, Information, Source, Scale</source>
        <translation>la colonne %1 n&apos;a pas de nom ; attendu : Pieds, Pouces, Millimètres, Millimètres modèle, Pouces modèle, Information, Source, Échelle</translation>
    </message>
    <message>
        <source>the first row must name the columns (such as Millimetres); this one starts with the number %1</source>
        <translation>la première ligne doit nommer les colonnes (par exemple Millimètres) ; celle-ci commence par le nombre %1</translation>
    </message>
    <message>
        <source>&apos;Source&apos; is %1; expected one of Feet, Inches, Millimetres, Model millimetres, Model inches</source>
        <translation>« Source » vaut %1 ; attendu : l&apos;une de Pieds, Pouces, Millimètres, Millimètres modèle, Pouces modèle</translation>
    </message>
    <message>
        <source>&apos;Scale&apos; is %1; expected 1:R with R a number from 1 to 100000, such as 1:160</source>
        <translation>« Échelle » vaut %1 ; attendu 1:R avec R un nombre de 1 à 100000, par exemple 1:160</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Plus d&apos;espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Opération non permise</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce nom</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Est un dossier</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>N&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Quota de disque dépassé</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Fichier trop volumineux</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Le fichier existe déjà</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Lien entre périphériques invalide</translation>
    </message>
    <message>
        <source>not a regular file (a folder)</source>
        <translation>pas un fichier ordinaire (un dossier)</translation>
    </message>
    <message>
        <source>not a regular file (a FIFO)</source>
        <translation>pas un fichier ordinaire (un FIFO)</translation>
    </message>
    <message>
        <source>not a regular file (a device)</source>
        <translation>pas un fichier ordinaire (un périphérique)</translation>
    </message>
    <message>
        <source>not a regular file (a socket)</source>
        <translation>pas un fichier ordinaire (un socket)</translation>
    </message>
    <message>
        <source>not a regular file (not a file)</source>
        <translation>pas un fichier ordinaire (pas un fichier)</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <comment>a file&apos;s text, quoted</comment>
        <translation>« %1 »</translation>
    </message>
    <message>
        <source>a link that another user made in a shared folder; it is not followed</source>
        <translation>un lien créé par un autre utilisateur dans un dossier partagé ; il n&apos;est pas suivi</translation>
    </message>
    <message>
        <source>%1 is %2, either %3 or %4; no number in the file has a decimal comma to tell which</source>
        <translation>%1 vaut %2, soit %3 soit %4 ; aucun nombre du fichier n&apos;a de virgule décimale pour trancher</translation>
    </message>
    <message>
        <source>the lines up to here hold more than %1 MiB of text; is this a sheet file?</source>
        <translation>les lignes jusqu’ici contiennent plus de %1 Mio de texte ; est-ce un fichier de feuille ?</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Measures</source>
        <translation>Mesures</translation>
    </message>
    <message>
        <source>&amp;Sheet</source>
        <translation>&amp;Feuille</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Ouvrir…</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Copy Sheet</source>
        <translation>Copier la feuille</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimer…</translation>
    </message>
    <message>
        <source>Add Line</source>
        <translation>Ajouter une ligne</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>S&amp;cale</source>
        <translation>É&amp;chelle</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Personnalisée…</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>About Velmora</source>
        <translation>À propos de Velmora</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Velmora %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Converts lengths between prototype feet, inches and millimetres and model millimetres and inches, at N 1:160 or any other scale.&lt;/p&gt;&lt;p&gt;Licensed under the GNU General Public License, version 3 or later.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Velmora %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Convertit des longueurs entre pieds, pouces et millimètres du prototype et millimètres et pouces du modèle, à l&apos;échelle N 1:160 ou à toute autre échelle.&lt;/p&gt;&lt;p&gt;Sous licence GNU General Public License, version 3 ou ultérieure.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Save Sheet</source>
        <translation>Enregistrer la feuille</translation>
    </message>
    <message>
        <source>Sheets (*.csv);;All files (*)</source>
        <translation>Feuilles (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Save the changes to %1?</source>
        <translation>Enregistrer les modifications de %1 ?</translation>
    </message>
    <message>
        <source>Open Sheet</source>
        <translation>Ouvrir une feuille</translation>
    </message>
    <message>
        <source>More Scales</source>
        <translation>Autres échelles</translation>
    </message>
    <message>
        <source>Manage Scales…</source>
        <translation>Gérer les échelles…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Compare Scales</source>
        <translation>Comparer les échelles</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be kept for recovery: %1</source>
        <translation>Les modifications non enregistrées ne peuvent pas être conservées pour la récupération : %1</translation>
    </message>
    <message>
        <source>A recovery file written by a newer version of Velmora was set aside as %1.</source>
        <translation>Un fichier de récupération écrit par une version plus récente de Velmora a été mis de côté sous le nom %1.</translation>
    </message>
    <message>
        <source>A recovery file could not be read and was set aside as %1.</source>
        <translation>Un fichier de récupération illisible a été mis de côté sous le nom %1.</translation>
    </message>
    <message>
        <source>Recovered the unsaved changes to %1 as a sheet of their own: %1 has changed on disk since.</source>
        <translation>Les modifications non enregistrées de %1 ont été récupérées dans une feuille à part : %1 a été modifié sur le disque depuis.</translation>
    </message>
    <message>
        <source>This is the unsaved sheet you left; Clear All starts a blank one.</source>
        <translation>Voici la feuille non enregistrée de la dernière fois ; « Tout effacer » en commence une vierge.</translation>
    </message>
    <message>
        <source>Recovered the sheet as it was when Velmora stopped.</source>
        <translation>La feuille a été récupérée telle qu’elle était quand Velmora s’est arrêté.</translation>
    </message>
    <message>
        <source>%1 had unsaved changes when Velmora stopped (%2), and the file has changed on disk since. Recover the changes as a sheet of their own, or open the file as it is?</source>
        <translation>%1 avait des modifications non enregistrées quand Velmora s’est arrêté (%2), et le fichier a été modifié sur le disque depuis. Récupérer les modifications dans une feuille à part, ou ouvrir le fichier tel qu’il est ?</translation>
    </message>
    <message>
        <source>%1 had unsaved changes when Velmora stopped (%2). Recover them, or open the file as it was saved?</source>
        <translation>%1 avait des modifications non enregistrées quand Velmora s’est arrêté (%2). Les récupérer, ou ouvrir le fichier tel qu’il a été enregistré ?</translation>
    </message>
    <message>
        <source>Recover Changes</source>
        <translation>Récupérer les modifications</translation>
    </message>
    <message>
        <source>Open Saved File</source>
        <translation>Ouvrir le fichier enregistré</translation>
    </message>
    <message>
        <source>Print Templates…</source>
        <translation>Imprimer les gabarits…</translation>
    </message>
    <message>
        <source>%1 %2 · %3</source>
        <comment>a scale&apos;s name, ratio and track gauge</comment>
        <translation>%1 %2 · %3</translation>
    </message>
    <message>
        <source>%1 was changed by another program.</source>
        <translation>%1 a été modifié par un autre programme.</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened or saved here. Overwrite it with this sheet, or reload it and lose the changes made here?</source>
        <translation>%1 a été modifié par un autre programme depuis son ouverture ou son enregistrement ici. L&apos;écraser avec cette feuille, ou le recharger et perdre les modifications faites ici ?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Écraser</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recharger</translation>
    </message>
    <message>
        <source>The kept scales cannot be written to the settings file %1; they will be lost when Velmora is closed.</source>
        <translation>Les échelles gardées ne peuvent pas être écrites dans le fichier de réglages %1 ; elles seront perdues à la fermeture de Velmora.</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>Ouverture de %1…</translation>
    </message>
    <message>
        <source>CSV, semicolons and decimal commas (*.csv)</source>
        <translation>CSV, points-virgules et virgules décimales (*.csv)</translation>
    </message>
    <message>
        <source>CSV, commas and points (*.csv)</source>
        <translation>CSV, virgules et points (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>ManageScalesDialog</name>
    <message>
        <source>Manage Scales</source>
        <translation>Gérer les échelles</translation>
    </message>
    <message>
        <source>&amp;Kept scales:</source>
        <translation>Échelles &amp;gardées :</translation>
    </message>
    <message>
        <source>Kept scales</source>
        <translation>Échelles gardées</translation>
    </message>
    <message>
        <source>&amp;Rename…</source>
        <translation>&amp;Renommer…</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>No scales are kept. Type a name under &quot;Keep as&quot; when you choose a custom scale to keep it.</source>
        <translation>Aucune échelle n&apos;est gardée. Tapez un nom sous « Garder sous le nom » en choisissant une échelle personnalisée pour la garder.</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>Prototype</source>
        <comment>over the prototype length in 64ths</comment>
        <translation>Réel</translation>
    </message>
    <message>
        <source>Model</source>
        <comment>over the model length in 64ths</comment>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Ruler, to 1/64 in</source>
        <comment>over the lengths in feet, inches and 64ths</comment>
        <translation>Règle, au 1/64 po</translation>
    </message>
    <message>
        <source>Scale %1</source>
        <translation>Échelle %1</translation>
    </message>
    <message>
        <source>Shaded: the length as typed; the other lengths are converted from it.</source>
        <translation>Grisé : la longueur tapée ; les autres longueurs en sont converties.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Page %1 sur %2</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>Close without Saving</source>
        <translation>Fermer sans enregistrer</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
</context>
<context>
    <name>Scale</name>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>British N</source>
        <translation>N britannique</translation>
    </message>
    <message>
        <source>Japanese N</source>
        <translation>N japonaise</translation>
    </message>
    <message>
        <source>2 mm finescale</source>
        <translation>2 mm finescale</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>TT</source>
        <translation>TT</translation>
    </message>
    <message>
        <source>HO</source>
        <translation>HO</translation>
    </message>
    <message>
        <source>OO</source>
        <translation>OO</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
    <message>
        <source>British O</source>
        <translation>O britannique</translation>
    </message>
    <message>
        <source>Gauge 1</source>
        <translation>Écartement 1</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Continental O</source>
        <translation>O continental</translation>
    </message>
    <message>
        <source>Japanese HO</source>
        <translation>HO japonais</translation>
    </message>
    <message>
        <source>3 mm</source>
        <translation>3 mm</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Fn3</source>
        <translation>Fn3</translation>
    </message>
    <message>
        <source>9 mm track; Europe and America</source>
        <translation>voie de 9 mm ; Europe et Amérique</translation>
    </message>
    <message>
        <source>9 mm track; Britain</source>
        <translation>voie de 9 mm ; Grande-Bretagne</translation>
    </message>
    <message>
        <source>9 mm track; Japan</source>
        <translation>voie de 9 mm ; Japon</translation>
    </message>
    <message>
        <source>9.42 mm track; 2 mm to the foot, Britain</source>
        <translation>voie de 9,42 mm ; 2 mm par pied, Grande-Bretagne</translation>
    </message>
    <message>
        <source>6.5 mm track</source>
        <translation>voie de 6,5 mm</translation>
    </message>
    <message>
        <source>12 mm track; Central Europe</source>
        <translation>voie de 12 mm ; Europe centrale</translation>
    </message>
    <message>
        <source>16.5 mm track; 3.5 mm to the foot</source>
        <translation>voie de 16,5 mm ; 3,5 mm par pied</translation>
    </message>
    <message>
        <source>16.5 mm track; 4 mm to the foot, Britain</source>
        <translation>voie de 16,5 mm ; 4 mm par pied, Grande-Bretagne</translation>
    </message>
    <message>
        <source>22.5 mm track; 3/16 inch to the foot, America</source>
        <translation>voie de 22,5 mm ; 3/16 de pouce par pied, Amérique</translation>
    </message>
    <message>
        <source>32 mm track; 1/4 inch to the foot, America</source>
        <translation>voie de 32 mm ; 1/4 de pouce par pied, Amérique</translation>
    </message>
    <message>
        <source>32 mm track; 7 mm to the foot, Britain and France</source>
        <translation>voie de 32 mm ; 7 mm par pied, Grande-Bretagne et France</translation>
    </message>
    <message>
        <source>45 mm track; 10 mm to the foot</source>
        <translation>voie de 45 mm ; 10 mm par pied</translation>
    </message>
    <message>
        <source>45 mm track; metre-gauge prototypes, Europe</source>
        <translation>voie de 45 mm ; modèles réels à voie métrique, Europe</translation>
    </message>
    <message>
        <source>32 mm track; continental Europe</source>
        <translation>voie de 32 mm ; Europe continentale</translation>
    </message>
    <message>
        <source>16.5 mm track; Japan</source>
        <translation>voie de 16,5 mm ; Japon</translation>
    </message>
    <message>
        <source>12 mm track; 3 mm to the foot, Britain</source>
        <translation>voie de 12 mm ; 3 mm par pied, Grande-Bretagne</translation>
    </message>
    <message>
        <source>3 mm track</source>
        <translation>voie de 3 mm</translation>
    </message>
    <message>
        <source>45 mm track; 3-foot narrow-gauge prototypes</source>
        <translation>voie de 45 mm ; modèles réels à voie étroite de 3 pieds</translation>
    </message>
    <message>
        <source>45 mm track; 1/2 inch to the foot, American narrow gauge</source>
        <translation>voie de 45 mm ; 1/2 pouce par pied, voie étroite américaine</translation>
    </message>
    <message>
        <source>45 mm track; standard-gauge prototypes, America</source>
        <translation>voie de 45 mm ; modèles réels à voie normale, Amérique</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <extracomment>A scale&apos;s title and its note: &quot;HO 1:87.1 — 16.5 mm track; 3.5 mm to the foot&quot;.</extracomment>
        <translation>%1 — %2</translation>
    </message>
</context>
<context>
    <name>SheetFile</name>
    <message>
        <source>Feet</source>
        <translation>Pieds</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pouces</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Millimètres</translation>
    </message>
    <message>
        <source>Model millimetres</source>
        <translation>Millimètres à l&apos;échelle</translation>
    </message>
    <message>
        <source>Model inches</source>
        <translation>Pouces à l&apos;échelle</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
</context>
<context>
    <name>SheetWords</name>
    <message>
        <source>ft|foot</source>
        <comment>other names of the Feet column, separated by |</comment>
        <translation>pied|pieds</translation>
    </message>
    <message>
        <source>in|inch</source>
        <comment>other names of the Inches column, separated by |</comment>
        <translation>pouce|pouces</translation>
    </message>
    <message>
        <source>mm|millimeters|millimeter|millimetre</source>
        <comment>other names of the Millimetres column, separated by |</comment>
        <translation>mm|millimetres|millimètre</translation>
    </message>
    <message>
        <source>model millimeters</source>
        <comment>other names of the Model millimetres column, separated by |</comment>
        <translation>millimètres modèle|mm modèle</translation>
    </message>
    <message>
        <source>model in</source>
        <comment>other names of the Model inches column, separated by |</comment>
        <translation>pouces modèle|pouce modèle</translation>
    </message>
    <message>
        <source>note|notes</source>
        <comment>other names of the Information column, separated by |</comment>
        <translation>remarque|remarques|note</translation>
    </message>
    <message>
        <source>typed in</source>
        <comment>other names of the Source column, separated by |</comment>
        <translation>saisi en</translation>
    </message>
    <message>
        <source>ratio</source>
        <comment>other names of the Scale column, separated by |</comment>
        <translation>echelle|rapport</translation>
    </message>
</context>
<context>
    <name>ShortcutList</name>
    <message>
        <source>Next or previous box</source>
        <translation>Case suivante ou précédente</translation>
    </message>
    <message>
        <source>Same box of the line above or below</source>
        <translation>Même case de la ligne au-dessus ou au-dessous</translation>
    </message>
    <message>
        <source>Same box, as many lines up or down as the window shows</source>
        <translation>Même case, autant de lignes plus haut ou plus bas que la fenêtre n&apos;en montre</translation>
    </message>
    <message>
        <source>Clear the line of the focused box</source>
        <translation>Effacer la ligne de la case active</translation>
    </message>
    <message>
        <source>This list</source>
        <translation>Cette liste</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>Same box of the first line, or of the last line that holds anything</source>
        <translation>Même case de la première ligne, ou de la dernière ligne qui contient quelque chose</translation>
    </message>
    <message>
        <source>Undo, Redo (Clear All, Clear Line, Open, Paste, a scale chosen in Compare Scales)</source>
        <translation>Annuler, Rétablir (Tout effacer, Effacer la ligne, Ouvrir, Coller, une échelle choisie dans Comparer les échelles)</translation>
    </message>
    <message>
        <source>Open or close Compare Scales</source>
        <translation>Ouvrir ou fermer Comparer les échelles</translation>
    </message>
    <message>
        <source>The %1 menu</source>
        <translation>Le menu %1</translation>
    </message>
    <message>
        <source>Select all, copy, cut, paste in a box</source>
        <translation>Dans une case : tout sélectionner, copier, couper, coller</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Scale %1</source>
        <translation>Échelle %1</translation>
    </message>
    <message>
        <source>%1. Line %2: %3; model %4 (nearest 1/64 in)</source>
        <comment>the scale, the line&apos;s number, its prototype length, its model length</comment>
        <translation>%1. Ligne %2 : %3 ; modèle %4 (au 1/64 in près)</translation>
    </message>
</context>
<context>
    <name>Templates</name>
    <message>
        <source>Line %1</source>
        <translation>Ligne %1</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Ligne %1 : %2</translation>
    </message>
    <message>
        <source>model %1 mm, %2; prototype %3, %4 mm</source>
        <comment>the model length in mm and in 64ths of an inch, the prototype length in feet and inches and in mm</comment>
        <translation>modèle %1 mm, %2 ; réel %3, %4 mm</translation>
    </message>
    <message>
        <source>longer than %1 m on paper: no strip</source>
        <translation>plus de %1 m sur le papier : pas de bande</translation>
    </message>
    <message>
        <source>%1 of %2: %3 mm</source>
        <comment>a piece of a strip, its length</comment>
        <translation>%1 sur %2 : %3 mm</translation>
    </message>
    <message>
        <source>Templates at true size, scale %1</source>
        <translation>Gabarits en vraie grandeur, échelle %1</translation>
    </message>
    <message>
        <source>Your print settings scale this printout (fit to page, or more than one page per sheet): its lengths are not true.</source>
        <translation>Vos réglages d&apos;impression mettent cette impression à l&apos;échelle (ajuster à la page, ou plus d&apos;une page par feuille) : ses longueurs ne sont pas vraies.</translation>
    </message>
    <message>
        <source>Scale rule %1: prototype feet along the top edge, metres along the bottom</source>
        <translation>Règle à l&apos;échelle %1 : pieds réels sur le bord du haut, mètres sur celui du bas</translation>
    </message>
    <message>
        <source>Measure this bar: it must be 100 mm. If not, print at 100 % (no fit to page).</source>
        <translation>Mesurez cette barre : elle doit faire 100 mm. Sinon, imprimez à 100 % (sans ajuster à la page).</translation>
    </message>
    <message>
        <source>100 mm</source>
        <translation>100 mm</translation>
    </message>
    <message>
        <source>4 in</source>
        <comment>four inches</comment>
        <translation>4 po</translation>
    </message>
</context>
<context>
    <name>TypingHint</name>
    <message>
        <source>type feet in Feet and inches in Inches</source>
        <translation>tapez les pieds dans Pieds et les pouces dans Pouces</translation>
    </message>
    <message>
        <source>the fraction calculator turns 1/2 into %1</source>
        <translation>la calculatrice de fractions change 1/2 en %1</translation>
    </message>
    <message>
        <source>the decimal sign here is %1, as in %2</source>
        <translation>le séparateur décimal est ici « %1 », comme dans %2</translation>
    </message>
    <message>
        <source>type the number alone, without a unit</source>
        <translation>tapez le nombre seul, sans unité</translation>
    </message>
    <message>
        <source>type one number, such as %1</source>
        <translation>tapez un seul nombre, par exemple %1</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a number and counts as 0. %3</source>
        <extracomment>The box&apos;s name, its text, and what to type instead.</extracomment>
        <translation>%1 : « %2 » n&apos;est pas un nombre et compte pour 0. %3</translation>
    </message>
</context>
<context>
    <name>UserScale</name>
    <message>
        <source>A kept scale needs a name.</source>
        <translation>Une échelle gardée a besoin d&apos;un nom.</translation>
    </message>
    <message>
        <source>The name has %1 characters; a name has at most %2.</source>
        <translation>Le nom a %1 caractères ; un nom en a au plus %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the name of a preset scale; choose another name.</source>
        <translation>« %1 » est le nom d&apos;une échelle prédéfinie ; choisissez un autre nom.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is already the name of a kept scale; choose another name.</source>
        <translation>« %1 » est déjà le nom d&apos;une échelle gardée ; choisissez un autre nom.</translation>
    </message>
    <message>
        <source>%1 scales are kept already, the most there can be; remove one under Manage Scales first.</source>
        <translation>%1 échelles sont déjà gardées, le maximum ; supprimez-en d&apos;abord une dans « Gérer les échelles ».</translation>
    </message>
</context>
<context>
    <name>frmMeasure</name>
    <message>
        <source>Fraction:</source>
        <translation>Fraction :</translation>
    </message>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
    <message>
        <source>:Decimal</source>
        <translation>: Décimal</translation>
    </message>
    <message>
        <source>Prototype Measures</source>
        <translation>Mesures du prototype</translation>
    </message>
    <message>
        <source>NScale</source>
        <translation>Échelle N</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Pieds</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pouces</translation>
    </message>
    <message>
        <source>milimeters</source>
        <translation>millimètres</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>pouces</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Millimètres</translation>
    </message>
    <message>
        <source>scale millimetres</source>
        <translation>millimètres à l&apos;échelle</translation>
    </message>
    <message>
        <source>scale inches</source>
        <translation>pouces à l&apos;échelle</translation>
    </message>
    <message>
        <source>Numerator</source>
        <translation>Numérateur</translation>
    </message>
    <message>
        <source>Denominator</source>
        <translation>Dénominateur</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Décimal</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Add Line</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <extracomment>A box&apos;s name for a screen reader: &quot;Millimetres, line 5000&quot;.</extracomment>
        <translation>%1, ligne %2</translation>
    </message>
    <message>
        <source>One line was not pasted: a sheet holds at most %1 lines.</source>
        <translation>Une ligne n&apos;a pas été collée : une feuille contient au plus %1 lignes.</translation>
    </message>
    <message numerus="yes">
        <source>%n lines were not pasted: a sheet holds at most %1 lines.</source>
        <translation>
            <numerusform>%n ligne n&apos;a pas été collée : une feuille contient au plus %1 lignes.</numerusform>
            <numerusform>%n lignes n&apos;ont pas été collées : une feuille contient au plus %1 lignes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>Not a number; counts as 0</source>
        <translation>Pas un nombre ; compte pour 0</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number for %2 in line %3</source>
        <translation>« %1 » n&apos;est pas un nombre pour %2 à la ligne %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in line %2 lies past the notes</source>
        <translation>« %1 » à la ligne %2 se trouve après le libellé</translation>
    </message>
    <message>
        <source>One cell was not pasted: %1</source>
        <translation>Une cellule n&apos;a pas été collée : %1</translation>
    </message>
    <message numerus="yes">
        <source>%n cells were not pasted: %1</source>
        <translation>
            <numerusform>%n cellule n&apos;a pas été collée : %1</numerusform>
            <numerusform>%n cellules n&apos;ont pas été collées : %1</numerusform>
        </translation>
    </message>
</context>
</TS>
