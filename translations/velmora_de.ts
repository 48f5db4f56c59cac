<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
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
        <translation>Rechnet Längen zwischen Fuß, Zoll und Millimetern des Vorbilds und Millimetern und
Zoll der Spur N (1:160) oder jedes anderen Modellmaßstabs um. Öffnet die Tabellendatei
FILE, wenn eine angegeben ist.

--convert liest die Tabellendatei INPUT, rechnet jede Zeile von dem Feld aus um, in das
sie eingegeben wurde, und schreibt die Tabellendatei nach --output oder auf die
Standardausgabe, ohne Fenster. Eine Länge, die keine Zahl ist, ist ein Fehler, nie eine
Null. Bei einem Fehler nennt es Datei, Zeile und Fehler, legt keine Ausgabedatei an und
endet mit Status 2.</translation>
    </message>
    <message>
        <source>Convert the sheet file &lt;INPUT&gt;.</source>
        <translation>Die Tabellendatei &lt;INPUT&gt; umrechnen.</translation>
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
        <translation>Eine zu öffnende Tabellendatei.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[FILE]</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>--%1 needs --convert.</source>
        <translation>--%1 braucht --convert.</translation>
    </message>
    <message>
        <source>--scale &apos;%1&apos; is not a scale; expected 1:R with R from 1 to 100000.</source>
        <translation>--scale „%1“ ist kein Maßstab; erwartet wird 1:R mit R von 1 bis 100000.</translation>
    </message>
    <message>
        <source>With --convert: write the sheet at the scale 1:&lt;R&gt; instead, with the same prototype lengths and the model&apos;s converted.</source>
        <translation>Mit --convert: die Tabelle stattdessen im Maßstab 1:&lt;R&gt; schreiben, mit denselben Vorbildlängen und umgerechneten Modelllängen.</translation>
    </message>
    <message>
        <source>--to-scale &apos;%1&apos; is not a scale; expected 1:R with R from 1 to 100000.</source>
        <translation>--to-scale „%1“ ist kein Maßstab; erwartet wird 1:R mit R von 1 bis 100000.</translation>
    </message>
    <message>
        <source>Write the templates at true size of the sheet file &lt;INPUT&gt; (a strip for each length, a scale rule, a calibration bar) to the PDF file --output.</source>
        <translation>Die Schablonen in Originalgröße der Tabellendatei &lt;INPUT&gt; (ein Streifen für jede Länge, ein Maßstabslineal, ein Prüfbalken) in die PDF-Datei --output schreiben.</translation>
    </message>
    <message>
        <source>With --convert or --templates: the scale 1:&lt;R&gt; for a file that gives none (1:160 by default); a file&apos;s own scale wins.</source>
        <translation>Mit --convert oder --templates: der Maßstab 1:&lt;R&gt; für eine Datei, die keinen angibt (sonst 1:160); der Maßstab der Datei hat Vorrang.</translation>
    </message>
    <message>
        <source>With --convert: write to &lt;OUT&gt; instead of standard output; with --templates: the PDF file. &lt;OUT&gt; is replaced only once the whole file is written.</source>
        <translation>Mit --convert: nach &lt;OUT&gt; statt auf die Standardausgabe schreiben; mit --templates: die PDF-Datei. &lt;OUT&gt; wird erst ersetzt, wenn die ganze Datei geschrieben ist.</translation>
    </message>
    <message>
        <source>With --templates: the paper, a4 or letter (by default the locale&apos;s).</source>
        <translation>Mit --templates: das Papier, a4 oder letter (sonst das des Gebietsschemas).</translation>
    </message>
    <message>
        <source>PAPER</source>
        <translation>PAPER</translation>
    </message>
    <message>
        <source>--convert and --templates cannot go together.</source>
        <translation>--convert und --templates gehen nicht zusammen.</translation>
    </message>
    <message>
        <source>--%1 needs --convert or --templates.</source>
        <translation>--%1 braucht --convert oder --templates.</translation>
    </message>
    <message>
        <source>--%1 needs --templates.</source>
        <translation>--%1 braucht --templates.</translation>
    </message>
    <message>
        <source>--templates needs --output, the PDF file to write.</source>
        <translation>--templates braucht --output, die zu schreibende PDF-Datei.</translation>
    </message>
    <message>
        <source>--paper &apos;%1&apos; is not a paper; expected a4 or letter.</source>
        <translation>--paper „%1“ ist kein Papier; erwartet wird a4 oder letter.</translation>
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
        <translation>%1, dann %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>an enlargement and the copies that make it: 333.33%: 200% then 166.67%</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 (the sheet&apos;s scale)</source>
        <translation>%1 (Maßstab der Tabelle)</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>Verhältnis</translation>
    </message>
    <message>
        <source>Model mm</source>
        <translation>Modell-mm</translation>
    </message>
    <message>
        <source>Model inches</source>
        <translation>Modellzoll</translation>
    </message>
    <message>
        <source>Enlargement</source>
        <translation>Vergrößerung</translation>
    </message>
    <message>
        <source>Enlarged from %1</source>
        <comment>from the sheet&apos;s scale: Enlarged from N 1:160</comment>
        <translation>Vergrößert von %1</translation>
    </message>
</context>
<context>
    <name>CompareScalesPanel</name>
    <message>
        <source>Compare Scales</source>
        <translation>Maßstäbe vergleichen</translation>
    </message>
    <message>
        <source>Scales compared with the sheet&apos;s</source>
        <translation>Maßstäbe im Vergleich mit dem der Tabelle</translation>
    </message>
</context>
<context>
    <name>CustomScaleDialog</name>
    <message>
        <source>Custom Scale</source>
        <translation>Eigener Maßstab</translation>
    </message>
    <message>
        <source>Scale 1:</source>
        <translation>Maßstab 1:</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>Verhältnis</translation>
    </message>
    <message>
        <source>A number from %1 to %2, decimals allowed, such as %3.</source>
        <translation>Eine Zahl von %1 bis %2, auch mit Nachkommastellen, etwa %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a scale. </source>
        <translation>„%1“ ist kein Maßstab. </translation>
    </message>
    <message>
        <source>&amp;Keep as:</source>
        <translation>&amp;Behalten als:</translation>
    </message>
    <message>
        <source>Keep as</source>
        <translation>Behalten als</translation>
    </message>
    <message>
        <source>Name (optional)</source>
        <translation>Name (freiwillig)</translation>
    </message>
    <message>
        <source>%1 is %2 already; choose it in the Scale menu.</source>
        <translation>%1 ist schon %2; wählen Sie ihn im Menü Maßstab.</translation>
    </message>
    <message>
        <source>%1 is kept as %2 already; rename it under Manage Scales.</source>
        <translation>%1 ist schon als %2 behalten; benennen Sie ihn unter „Maßstäbe verwalten“ um.</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2.</source>
        <translation>%1 konnte nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Clear Line</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>%1 could not be saved: line %2: %3.</source>
        <translation>%1 konnte nicht gespeichert werden: Zeile %2: %3.</translation>
    </message>
    <message>
        <source>Change Scale</source>
        <translation>Maßstab ändern</translation>
    </message>
    <message>
        <source>Typing</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Convert Scale</source>
        <translation>In Maßstab umrechnen</translation>
    </message>
</context>
<context>
    <name>Fault</name>
    <message>
        <source>column %1 appears twice (columns %2 and %3)</source>
        <translation>Spalte %1 kommt zweimal vor (Spalten %2 und %3)</translation>
    </message>
    <message>
        <source>not UTF-8 (byte %1); save the file as UTF-8</source>
        <translation>kein UTF-8 (Byte %1); speichern Sie die Datei als UTF-8</translation>
    </message>
    <message>
        <source>not UTF-8 (byte %1 at the end); save the file as UTF-8</source>
        <translation>kein UTF-8 (Byte %1 am Ende); speichern Sie die Datei als UTF-8</translation>
    </message>
    <message>
        <source>not UTF-8 (byte %1 followed by %2); save the file as UTF-8</source>
        <translation>kein UTF-8 (Byte %1, gefolgt von %2); speichern Sie die Datei als UTF-8</translation>
    </message>
    <message>
        <source>a quoted field starts here and is never closed</source>
        <translation>hier beginnt ein Feld in Anführungszeichen, das nie geschlossen wird</translation>
    </message>
    <message>
        <source>a record of more than %1 MiB starts here; is this a sheet file?</source>
        <translation>hier beginnt ein Datensatz von mehr als %1 MiB; ist das eine Tabellendatei?</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 cells, but the header names %2 columns</source>
        <translation>%1 Zellen, aber die Kopfzeile nennt %2 Spalten</translation>
    </message>
    <message>
        <source>more than %1 lines; a sheet holds at most %1</source>
        <translation>mehr als %1 Zeilen; eine Tabelle hat höchstens %1</translation>
    </message>
    <message>
        <source>&apos;Source&apos; is &apos;%1&apos;, but %1 is empty</source>
        <translation>„Quelle“ ist „%1“, aber %1 ist leer</translation>
    </message>
    <message>
        <source>&apos;Source&apos; is &apos;%1&apos;, but Feet and Inches are empty</source>
        <translation>„Quelle“ ist „%1“, aber Fuß und Zoll sind leer</translation>
    </message>
    <message>
        <source>%1 is %2, not a number</source>
        <translation>%1 ist %2, keine Zahl</translation>
    </message>
    <message>
        <source>%1 is %2, too large to convert</source>
        <translation>%1 ist %2, zu groß zum Umrechnen</translation>
    </message>
    <message>
        <source>&apos;Scale&apos; is %1 here but %2 on line %3; a sheet has one scale</source>
        <translation>„Maßstab“ ist hier %1, aber %2 in Zeile %3; eine Tabelle hat einen Maßstab</translation>
    </message>
    <message>
        <source>cannot be opened (%1)</source>
        <translation>kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <source>cannot be written (%1)</source>
        <translation>kann nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>standard output: cannot be written</source>
        <translation>Standardausgabe: kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>a temporary file for the rows before the first scale cannot be made (%1)</source>
        <translation>eine temporäre Datei für die Zeilen vor dem ersten Maßstab kann nicht angelegt werden (%1)</translation>
    </message>
    <message>
        <source>the rows before the first scale cannot be kept (%1)</source>
        <translation>die Zeilen vor dem ersten Maßstab können nicht behalten werden (%1)</translation>
    </message>
    <message>
        <source>the file is empty; its first row must name the columns (Feet, Inches, Millimetres, Model millimetres, Model inches, Information, Source, Scale)</source>
        <translation>die Datei ist leer; ihre erste Zeile muss die Spalten nennen (Fuß, Zoll, Millimeter, Modell-Millimeter, Modell-Zoll, Information, Quelle, Maßstab)</translation>
    </message>
    <message>
        <source>unknown column %1; expected Feet, Inches, Millimetres, Model millimetres, Model inches, Information, Source, Scale</source>
        <translation>unbekannte Spalte %1; erwartet: Fuß, Zoll, Millimeter, Modell-Millimeter, Modell-Zoll, Information, Quelle, Maßstab</translation>
    </message>
    <message>
        <source>column %1 has no name; expected Feet, Inches, Millimetres, Model millimetres, Model inches, Information, Source, Scale</source>
        <translation>Spalte %1 hat keinen Namen; erwartet: Fuß, Zoll, Millimeter, Modell-Millimeter, Modell-Zoll, Information, Quelle, Maßstab</translation>
    </message>
    <message>
        <source>the first row must name the columns (such as Millimetres); this one starts with the number %1</source>
        <translation>die erste Zeile muss die Spalten nennen (etwa Millimeter); diese beginnt mit der Zahl %1</translation>
    </message>
    <message>
        <source>&apos;Source&apos; is %1; expected one of Feet, Inches, Millimetres, Model millimetres, Model inches</source>
        <translation>„Quelle“ ist %1; erwartet: eine von Fuß, Zoll, Millimeter, Modell-Millimeter, Modell-Zoll</translation>
    </message>
    <message>
        <source>&apos;Scale&apos; is %1; expected 1:R with R a number from 1 to 100000, such as 1:160</source>
        <translation>„Maßstab“ ist %1; erwartet wird 1:R mit R von 1 bis 100000, etwa 1:160</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Kein Platz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Vorgang nicht erlaubt</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Dateisystem nur lesbar</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Ordner</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Ist kein Ordner</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Speicherkontingent überschritten</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Verknüpfung über Gerätegrenzen hinweg nicht möglich</translation>
    </message>
    <message>
        <source>not a regular file (a folder)</source>
        <translation>keine reguläre Datei (ein Ordner)</translation>
    </message>
    <message>
        <source>not a regular file (a FIFO)</source>
        <translation>keine reguläre Datei (ein FIFO)</translation>
    </message>
    <message>
        <source>not a regular file (a device)</source>
        <translation>keine reguläre Datei (ein Gerät)</translation>
    </message>
    <message>
        <source>not a regular file (a socket)</source>
        <translation>keine reguläre Datei (ein Socket)</translation>
    </message>
    <message>
        <source>not a regular file (not a file)</source>
        <translation>keine reguläre Datei (keine Datei)</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <comment>a file&apos;s text, quoted</comment>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>a link that another user made in a shared folder; it is not followed</source>
        <translation>eine Verknüpfung, die ein anderer Benutzer in einem gemeinsamen Ordner angelegt hat; ihr wird nicht gefolgt</translation>
    </message>
    <message>
        <source>%1 is %2, either %3 or %4; no number in the file has a decimal comma to tell which</source>
        <translation>%1 ist %2, entweder %3 oder %4; keine Zahl der Datei hat ein Dezimalkomma, das es entscheidet</translation>
    </message>
    <message>
        <source>the lines up to here hold more than %1 MiB of text; is this a sheet file?</source>
        <translation>die Zeilen bis hier enthalten mehr als %1 MiB Text; ist das eine Tabellendatei?</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Measures</source>
        <translation>Maße</translation>
    </message>
    <message>
        <source>&amp;Sheet</source>
        <translation>&amp;Tabelle</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Öffnen …</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter …</translation>
    </message>
    <message>
        <source>Copy Sheet</source>
        <translation>Tabelle kopieren</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken …</translation>
    </message>
    <message>
        <source>Add Line</source>
        <translation>Zeile hinzufügen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>S&amp;cale</source>
        <translation>&amp;Maßstab</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Eigener …</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About Velmora</source>
        <translation>Über Velmora</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Velmora %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Converts lengths between prototype feet, inches and millimetres and model millimetres and inches, at N 1:160 or any other scale.&lt;/p&gt;&lt;p&gt;Licensed under the GNU General Public License, version 3 or later.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Velmora %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Rechnet Längen zwischen Fuß, Zoll und Millimetern des Vorbilds und Millimetern und Zoll des Modells um, in Spur N 1:160 oder jedem anderen Maßstab.&lt;/p&gt;&lt;p&gt;Lizenziert unter der GNU General Public License, Version 3 oder neuer.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Save Sheet</source>
        <translation>Tabelle speichern</translation>
    </message>
    <message>
        <source>Sheets (*.csv);;All files (*)</source>
        <translation>Tabellen (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 gibt es schon. Soll die Datei ersetzt werden?</translation>
    </message>
    <message>
        <source>Save the changes to %1?</source>
        <translation>Die Änderungen an %1 speichern?</translation>
    </message>
    <message>
        <source>Open Sheet</source>
        <translation>Tabelle öffnen</translation>
    </message>
    <message>
        <source>More Scales</source>
        <translation>Weitere Maßstäbe</translation>
    </message>
    <message>
        <source>Manage Scales…</source>
        <translation>Maßstäbe verwalten …</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Compare Scales</source>
        <translation>Maßstäbe vergleichen</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be kept for recovery: %1</source>
        <translation>Ungespeicherte Änderungen können nicht zur Wiederherstellung aufbewahrt werden: %1</translation>
    </message>
    <message>
        <source>A recovery file written by a newer version of Velmora was set aside as %1.</source>
        <translation>Eine Wiederherstellungsdatei einer neueren Version von Velmora wurde als %1 beiseitegelegt.</translation>
    </message>
    <message>
        <source>A recovery file could not be read and was set aside as %1.</source>
        <translation>Eine Wiederherstellungsdatei war nicht lesbar und wurde als %1 beiseitegelegt.</translation>
    </message>
    <message>
        <source>Recovered the unsaved changes to %1 as a sheet of their own: %1 has changed on disk since.</source>
        <translation>Die ungespeicherten Änderungen an %1 wurden als eigene Tabelle wiederhergestellt: %1 wurde seitdem auf der Festplatte geändert.</translation>
    </message>
    <message>
        <source>This is the unsaved sheet you left; Clear All starts a blank one.</source>
        <translation>Dies ist die ungespeicherte Tabelle vom letzten Mal; „Alles löschen“ beginnt eine leere.</translation>
    </message>
    <message>
        <source>Recovered the sheet as it was when Velmora stopped.</source>
        <translation>Die Tabelle wurde so wiederhergestellt, wie sie war, als Velmora beendet wurde.</translation>
    </message>
    <message>
        <source>%1 had unsaved changes when Velmora stopped (%2), and the file has changed on disk since. Recover the changes as a sheet of their own, or open the file as it is?</source>
        <translation>%1 hatte ungespeicherte Änderungen, als Velmora beendet wurde (%2), und die Datei wurde seitdem auf der Festplatte geändert. Die Änderungen als eigene Tabelle wiederherstellen oder die Datei so öffnen, wie sie ist?</translation>
    </message>
    <message>
        <source>%1 had unsaved changes when Velmora stopped (%2). Recover them, or open the file as it was saved?</source>
        <translation>%1 hatte ungespeicherte Änderungen, als Velmora beendet wurde (%2). Die Änderungen wiederherstellen oder die Datei so öffnen, wie sie gespeichert wurde?</translation>
    </message>
    <message>
        <source>Recover Changes</source>
        <translation>Änderungen wiederherstellen</translation>
    </message>
    <message>
        <source>Open Saved File</source>
        <translation>Gespeicherte Datei öffnen</translation>
    </message>
    <message>
        <source>Print Templates…</source>
        <translation>Schablonen drucken …</translation>
    </message>
    <message>
        <source>%1 %2 · %3</source>
        <comment>a scale&apos;s name, ratio and track gauge</comment>
        <translation>%1 %2 · %3</translation>
    </message>
    <message>
        <source>%1 was changed by another program.</source>
        <translation>%1 wurde von einem anderen Programm geändert.</translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened or saved here. Overwrite it with this sheet, or reload it and lose the changes made here?</source>
        <translation>%1 wurde von einem anderen Programm geändert, seit es hier geöffnet oder gespeichert wurde. Mit diesem Blatt überschreiben, oder neu laden und die Änderungen hier verwerfen?</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>The kept scales cannot be written to the settings file %1; they will be lost when Velmora is closed.</source>
        <translation>Die behaltenen Maßstäbe können nicht in die Einstellungsdatei %1 geschrieben werden; sie gehen verloren, wenn Velmora geschlossen wird.</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>%1 wird geöffnet…</translation>
    </message>
    <message>
        <source>CSV, semicolons and decimal commas (*.csv)</source>
        <translation>CSV, Semikolons und Dezimalkommas (*.csv)</translation>
    </message>
    <message>
        <source>CSV, commas and points (*.csv)</source>
        <translation>CSV, Kommas und Punkte (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>ManageScalesDialog</name>
    <message>
        <source>Manage Scales</source>
        <translation>Maßstäbe verwalten</translation>
    </message>
    <message>
        <source>&amp;Kept scales:</source>
        <translation>&amp;Behaltene Maßstäbe:</translation>
    </message>
    <message>
        <source>Kept scales</source>
        <translation>Behaltene Maßstäbe</translation>
    </message>
    <message>
        <source>&amp;Rename…</source>
        <translation>&amp;Umbenennen …</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>No scales are kept. Type a name under &quot;Keep as&quot; when you choose a custom scale to keep it.</source>
        <translation>Es sind keine Maßstäbe behalten. Geben Sie bei einem eigenen Maßstab unter „Behalten als“ einen Namen ein, um ihn zu behalten.</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>Prototype</source>
        <comment>over the prototype length in 64ths</comment>
        <translation>Vorbild</translation>
    </message>
    <message>
        <source>Model</source>
        <comment>over the model length in 64ths</comment>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Ruler, to 1/64 in</source>
        <comment>over the lengths in feet, inches and 64ths</comment>
        <translation>Lineal, auf 1/64 in genau</translation>
    </message>
    <message>
        <source>Scale %1</source>
        <translation>Maßstab %1</translation>
    </message>
    <message>
        <source>Shaded: the length as typed; the other lengths are converted from it.</source>
        <translation>Schattiert: die eingegebene Länge; die anderen Längen sind aus ihr umgerechnet.</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>Close without Saving</source>
        <translation>Schließen ohne zu speichern</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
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
        <translation>Britische N</translation>
    </message>
    <message>
        <source>Japanese N</source>
        <translation>Japanische N</translation>
    </message>
    <message>
        <source>2 mm finescale</source>
        <translation>2 mm Finescale</translation>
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
        <translation>H0</translation>
    </message>
    <message>
        <source>OO</source>
        <translation>00</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>O</source>
        <translation>0</translation>
    </message>
    <message>
        <source>British O</source>
        <translation>Britische 0</translation>
    </message>
    <message>
        <source>Gauge 1</source>
        <translation>Spur 1</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Continental O</source>
        <translation>O (Europa)</translation>
    </message>
    <message>
        <source>Japanese HO</source>
        <translation>H0 Japan</translation>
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
        <translation>9 mm Spurweite; Europa und Amerika</translation>
    </message>
    <message>
        <source>9 mm track; Britain</source>
        <translation>9 mm Spurweite; Großbritannien</translation>
    </message>
    <message>
        <source>9 mm track; Japan</source>
        <translation>9 mm Spurweite; Japan</translation>
    </message>
    <message>
        <source>9.42 mm track; 2 mm to the foot, Britain</source>
        <translation>9,42 mm Spurweite; 2 mm je Fuß, Großbritannien</translation>
    </message>
    <message>
        <source>6.5 mm track</source>
        <translation>6,5 mm Spurweite</translation>
    </message>
    <message>
        <source>12 mm track; Central Europe</source>
        <translation>12 mm Spurweite; Mitteleuropa</translation>
    </message>
    <message>
        <source>16.5 mm track; 3.5 mm to the foot</source>
        <translation>16,5 mm Spurweite; 3,5 mm je Fuß</translation>
    </message>
    <message>
        <source>16.5 mm track; 4 mm to the foot, Britain</source>
        <translation>16,5 mm Spurweite; 4 mm je Fuß, Großbritannien</translation>
    </message>
    <message>
        <source>22.5 mm track; 3/16 inch to the foot, America</source>
        <translation>22,5 mm Spurweite; 3/16 Zoll je Fuß, Amerika</translation>
    </message>
    <message>
        <source>32 mm track; 1/4 inch to the foot, America</source>
        <translation>32 mm Spurweite; 1/4 Zoll je Fuß, Amerika</translation>
    </message>
    <message>
        <source>32 mm track; 7 mm to the foot, Britain and France</source>
        <translation>32 mm Spurweite; 7 mm je Fuß, Großbritannien und Frankreich</translation>
    </message>
    <message>
        <source>45 mm track; 10 mm to the foot</source>
        <translation>45 mm Spurweite; 10 mm je Fuß</translation>
    </message>
    <message>
        <source>45 mm track; metre-gauge prototypes, Europe</source>
        <translation>45 mm Spurweite; Meterspur-Vorbilder, Europa</translation>
    </message>
    <message>
        <source>32 mm track; continental Europe</source>
        <translation>32 mm Spurweite; Kontinentaleuropa</translation>
    </message>
    <message>
        <source>16.5 mm track; Japan</source>
        <translation>16,5 mm Spurweite; Japan</translation>
    </message>
    <message>
        <source>12 mm track; 3 mm to the foot, Britain</source>
        <translation>12 mm Spurweite; 3 mm je Fuß, Großbritannien</translation>
    </message>
    <message>
        <source>3 mm track</source>
        <translation>3 mm Spurweite</translation>
    </message>
    <message>
        <source>45 mm track; 3-foot narrow-gauge prototypes</source>
        <translation>45 mm Spurweite; Vorbilder mit 3-Fuß-Schmalspur</translation>
    </message>
    <message>
        <source>45 mm track; 1/2 inch to the foot, American narrow gauge</source>
        <translation>45 mm Spurweite; 1/2 Zoll je Fuß, amerikanische Schmalspur</translation>
    </message>
    <message>
        <source>45 mm track; standard-gauge prototypes, America</source>
        <translation>45 mm Spurweite; Regelspur-Vorbilder, Amerika</translation>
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
        <translation>Fuß</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Millimeter</translation>
    </message>
    <message>
        <source>Model millimetres</source>
        <translation>Modellmillimeter</translation>
    </message>
    <message>
        <source>Model inches</source>
        <translation>Modellzoll</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
</context>
<context>
    <name>SheetWords</name>
    <message>
        <source>ft|foot</source>
        <comment>other names of the Feet column, separated by |</comment>
        <translation>Fuss|ft</translation>
    </message>
    <message>
        <source>in|inch</source>
        <comment>other names of the Inches column, separated by |</comment>
        <translation>Zoll|in</translation>
    </message>
    <message>
        <source>mm|millimeters|millimeter|millimetre</source>
        <comment>other names of the Millimetres column, separated by |</comment>
        <translation>mm|Millimeter</translation>
    </message>
    <message>
        <source>model millimeters</source>
        <comment>other names of the Model millimetres column, separated by |</comment>
        <translation>Modell-Millimeter|Modell-mm|Modell mm</translation>
    </message>
    <message>
        <source>model in</source>
        <comment>other names of the Model inches column, separated by |</comment>
        <translation>Modell-Zoll|Modell Zoll</translation>
    </message>
    <message>
        <source>note|notes</source>
        <comment>other names of the Information column, separated by |</comment>
        <translation>Bemerkung|Notiz</translation>
    </message>
    <message>
        <source>typed in</source>
        <comment>other names of the Source column, separated by |</comment>
        <translation>Eingegeben in</translation>
    </message>
    <message>
        <source>ratio</source>
        <comment>other names of the Scale column, separated by |</comment>
        <translation>Massstab|Verhältnis</translation>
    </message>
</context>
<context>
    <name>ShortcutList</name>
    <message>
        <source>Next or previous box</source>
        <translation>Nächstes oder vorheriges Feld</translation>
    </message>
    <message>
        <source>Same box of the line above or below</source>
        <translation>Dasselbe Feld der Zeile darüber oder darunter</translation>
    </message>
    <message>
        <source>Same box, as many lines up or down as the window shows</source>
        <translation>Dasselbe Feld, so viele Zeilen nach oben oder unten, wie das Fenster zeigt</translation>
    </message>
    <message>
        <source>Clear the line of the focused box</source>
        <translation>Die Zeile des Feldes mit dem Fokus löschen</translation>
    </message>
    <message>
        <source>This list</source>
        <translation>Diese Liste</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Same box of the first line, or of the last line that holds anything</source>
        <translation>Dasselbe Feld der ersten Zeile oder der letzten Zeile, die etwas enthält</translation>
    </message>
    <message>
        <source>Undo, Redo (Clear All, Clear Line, Open, Paste, a scale chosen in Compare Scales)</source>
        <translation>Rückgängig, Wiederherstellen (Alles löschen, Zeile löschen, Öffnen, Einfügen, ein in „Maßstäbe vergleichen“ gewählter Maßstab)</translation>
    </message>
    <message>
        <source>Open or close Compare Scales</source>
        <translation>„Maßstäbe vergleichen“ öffnen oder schließen</translation>
    </message>
    <message>
        <source>The %1 menu</source>
        <translation>Das Menü %1</translation>
    </message>
    <message>
        <source>Select all, copy, cut, paste in a box</source>
        <translation>In einem Feld: alles auswählen, kopieren, ausschneiden, einfügen</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Scale %1</source>
        <translation>Maßstab %1</translation>
    </message>
    <message>
        <source>%1. Line %2: %3; model %4 (nearest 1/64 in)</source>
        <comment>the scale, the line&apos;s number, its prototype length, its model length</comment>
        <translation>%1. Zeile %2: %3; Modell %4 (auf 1/64 in genau)</translation>
    </message>
</context>
<context>
    <name>Templates</name>
    <message>
        <source>Line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>model %1 mm, %2; prototype %3, %4 mm</source>
        <comment>the model length in mm and in 64ths of an inch, the prototype length in feet and inches and in mm</comment>
        <translation>Modell %1 mm, %2; Vorbild %3, %4 mm</translation>
    </message>
    <message>
        <source>longer than %1 m on paper: no strip</source>
        <translation>auf dem Papier länger als %1 m: kein Streifen</translation>
    </message>
    <message>
        <source>%1 of %2: %3 mm</source>
        <comment>a piece of a strip, its length</comment>
        <translation>%1 von %2: %3 mm</translation>
    </message>
    <message>
        <source>Templates at true size, scale %1</source>
        <translation>Schablonen in Originalgröße, Maßstab %1</translation>
    </message>
    <message>
        <source>Your print settings scale this printout (fit to page, or more than one page per sheet): its lengths are not true.</source>
        <translation>Ihre Druckeinstellungen skalieren diesen Ausdruck (an Seite anpassen oder mehr als eine Seite pro Blatt): seine Längen stimmen nicht.</translation>
    </message>
    <message>
        <source>Scale rule %1: prototype feet along the top edge, metres along the bottom</source>
        <translation>Maßstabslineal %1: Fuß des Vorbilds an der oberen Kante, Meter an der unteren</translation>
    </message>
    <message>
        <source>Measure this bar: it must be 100 mm. If not, print at 100 % (no fit to page).</source>
        <translation>Messen Sie diesen Balken: Er muss 100 mm lang sein. Sonst mit 100 % drucken (nicht an Seite anpassen).</translation>
    </message>
    <message>
        <source>100 mm</source>
        <translation>100 mm</translation>
    </message>
    <message>
        <source>4 in</source>
        <comment>four inches</comment>
        <translation>4 Zoll</translation>
    </message>
</context>
<context>
    <name>TypingHint</name>
    <message>
        <source>type feet in Feet and inches in Inches</source>
        <translation>Fuß unter Fuß und Zoll unter Zoll eingeben</translation>
    </message>
    <message>
        <source>the fraction calculator turns 1/2 into %1</source>
        <translation>der Bruchrechner macht aus 1/2 %1</translation>
    </message>
    <message>
        <source>the decimal sign here is %1, as in %2</source>
        <translation>das Dezimalzeichen ist hier „%1“, wie in %2</translation>
    </message>
    <message>
        <source>type the number alone, without a unit</source>
        <translation>nur die Zahl eingeben, ohne Einheit</translation>
    </message>
    <message>
        <source>type one number, such as %1</source>
        <translation>eine einzige Zahl eingeben, etwa %1</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a number and counts as 0. %3</source>
        <extracomment>The box&apos;s name, its text, and what to type instead.</extracomment>
        <translation>%1: „%2“ ist keine Zahl und zählt als 0. %3</translation>
    </message>
</context>
<context>
    <name>UserScale</name>
    <message>
        <source>A kept scale needs a name.</source>
        <translation>Ein behaltener Maßstab braucht einen Namen.</translation>
    </message>
    <message>
        <source>The name has %1 characters; a name has at most %2.</source>
        <translation>Der Name hat %1 Zeichen; ein Name hat höchstens %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the name of a preset scale; choose another name.</source>
        <translation>„%1“ ist der Name eines vorgegebenen Maßstabs; wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is already the name of a kept scale; choose another name.</source>
        <translation>„%1“ ist schon der Name eines behaltenen Maßstabs; wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>%1 scales are kept already, the most there can be; remove one under Manage Scales first.</source>
        <translation>Es sind schon %1 Maßstäbe behalten, so viele wie möglich; entfernen Sie zuerst einen unter „Maßstäbe verwalten“.</translation>
    </message>
</context>
<context>
    <name>frmMeasure</name>
    <message>
        <source>Fraction:</source>
        <translation>Bruch:</translation>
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
        <translation>:Dezimal</translation>
    </message>
    <message>
        <source>Prototype Measures</source>
        <translation>Vorbildmaße</translation>
    </message>
    <message>
        <source>NScale</source>
        <translation>Spur N</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Fuß</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>milimeters</source>
        <translation>Millimeter</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Millimeter</translation>
    </message>
    <message>
        <source>scale millimetres</source>
        <translation>Modellmillimeter</translation>
    </message>
    <message>
        <source>scale inches</source>
        <translation>Modellzoll</translation>
    </message>
    <message>
        <source>Numerator</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <source>Denominator</source>
        <translation>Nenner</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Dezimal</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Add Line</source>
        <translation>Neue Zeile</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <extracomment>A box&apos;s name for a screen reader: &quot;Millimetres, line 5000&quot;.</extracomment>
        <translation>%1, Zeile %2</translation>
    </message>
    <message>
        <source>One line was not pasted: a sheet holds at most %1 lines.</source>
        <translation>Eine Zeile wurde nicht eingefügt: Eine Tabelle hat höchstens %1 Zeilen.</translation>
    </message>
    <message numerus="yes">
        <source>%n lines were not pasted: a sheet holds at most %1 lines.</source>
        <translation>
            <numerusform>%n Zeile wurde nicht eingefügt: Eine Tabelle hat höchstens %1 Zeilen.</numerusform>
            <numerusform>%n Zeilen wurden nicht eingefügt: Eine Tabelle hat höchstens %1 Zeilen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>Not a number; counts as 0</source>
        <translation>Keine Zahl; zählt als 0</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number for %2 in line %3</source>
        <translation>„%1“ ist keine Zahl für %2 in Zeile %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in line %2 lies past the notes</source>
        <translation>„%1“ in Zeile %2 steht rechts der Bezeichnung</translation>
    </message>
    <message>
        <source>One cell was not pasted: %1</source>
        <translation>Eine Zelle wurde nicht eingefügt: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n cells were not pasted: %1</source>
        <translation>
            <numerusform>%n Zelle wurde nicht eingefügt: %1</numerusform>
            <numerusform>%n Zellen wurden nicht eingefügt: %1</numerusform>
        </translation>
    </message>
</context>
</TS>
