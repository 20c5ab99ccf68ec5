<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>ChartExport</name>
    <message>
        <source>Nie można zapisać pliku %1: %2</source>
        <translation>Could not save the file %1: %2</translation>
    </message>
</context>
<context>
    <name>CoreTexts</name>
    <message>
        <source>Tworzę rzekę...</source>
        <translation>Making a river...</translation>
    </message>
    <message>
        <source>Generuję teren...</source>
        <translation>Generating the terrain...</translation>
    </message>
    <message>
        <source>Rysuję obraz...</source>
        <translation>Drawing the maps...</translation>
    </message>
    <message>
        <source>Otwieram plik...</source>
        <translation>Opening the file...</translation>
    </message>
    <message>
        <source>Zapisuję plik...</source>
        <translation>Saving the file...</translation>
    </message>
    <message>
        <source>Ładuję teren...</source>
        <translation>Loading the terrain...</translation>
    </message>
    <message>
        <source>Ładuję wysokości...</source>
        <translation>Loading the heights...</translation>
    </message>
    <message>
        <source>Trwa osuwisko, osunięte komórki: %1...</source>
        <translation>Landslide under way, cells slid: %1...</translation>
    </message>
    <message>
        <source>Droga na stos: %1</source>
        <translation>Pushed on the stack: %1</translation>
    </message>
    <message>
        <source>Generowanie drogi: %1</source>
        <translation>Choosing the way: %1</translation>
    </message>
    <message>
        <source>Erozja i lawiny: %1</source>
        <translation>Erosion and landslides: %1</translation>
    </message>
    <message>
        <source>Osuwisko przerwane: osiągnęło limit %1 osunięć (%2 na komórkę terenu).</source>
        <translation>Landslide cut short: it reached its limit of %1 slides (%2 per cell of the terrain).</translation>
    </message>
    <message>
        <source>Najstarsze wiersze pominięte (liczba: %1), aby dziennik nie przekroczył %2 MB.</source>
        <translation>Oldest lines left out (%1 of them) so that the log stays within %2 MB.</translation>
    </message>
    <message>
        <source>Wypełniam zagłębienia...</source>
        <translation>Filling depressions...</translation>
    </message>
    <message>
        <source>Zagłębienia wypełnione, podniesione komórki: %1.</source>
        <translation>Depressions filled, cells raised: %1.</translation>
    </message>
    <message>
        <source>Przerwano drogę!</source>
        <translation>The way was cut short!</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>„%1”</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>brak miejsca na dysku.</source>
        <translation>not enough space on the disk.</translation>
    </message>
    <message>
        <source>dysk jest tylko do odczytu.</source>
        <translation>the disk is read-only.</translation>
    </message>
    <message>
        <source>brak uprawnień do odczytu pliku.</source>
        <translation>no permission to read the file.</translation>
    </message>
    <message>
        <source>brak uprawnień do zapisu pliku.</source>
        <translation>no permission to write the file.</translation>
    </message>
    <message>
        <source>brak uprawnień do zapisu w folderze.</source>
        <translation>no permission to write in the folder.</translation>
    </message>
    <message>
        <source>to jest folder, nie plik.</source>
        <translation>this is a folder, not a file.</translation>
    </message>
    <message>
        <source>plik nie istnieje.</source>
        <translation>the file does not exist.</translation>
    </message>
    <message>
        <source>folder nie istnieje.</source>
        <translation>the folder does not exist.</translation>
    </message>
    <message>
        <source>za mało pamięci.</source>
        <translation>not enough memory.</translation>
    </message>
    <message>
        <source>błąd zapisu na dysku.</source>
        <translation>error writing to the disk.</translation>
    </message>
    <message>
        <source>błąd odczytu z dysku.</source>
        <translation>error reading from the disk.</translation>
    </message>
    <message>
        <source>plik jest za duży dla tego dysku.</source>
        <translation>the file is too large for this disk.</translation>
    </message>
    <message>
        <source>nazwa pliku jest za długa.</source>
        <translation>the file name is too long.</translation>
    </message>
    <message>
        <source>za dużo dowiązań symbolicznych w ścieżce.</source>
        <translation>too many symbolic links in the path.</translation>
    </message>
    <message>
        <source>za dużo otwartych plików.</source>
        <translation>too many open files.</translation>
    </message>
    <message>
        <source>błąd zapisu (kod systemu %1).</source>
        <translation>write error (system code %1).</translation>
    </message>
    <message>
        <source>błąd odczytu (kod systemu %1).</source>
        <translation>read error (system code %1).</translation>
    </message>
    <message>
        <source>to nie jest zwykły plik, lecz potok, gniazdo lub urządzenie.</source>
        <translation>this is not a regular file but a pipe, a socket or a device.</translation>
    </message>
    <message>
        <source>błąd zapisu.</source>
        <translation>write error.</translation>
    </message>
</context>
<context>
    <name>FilmWriter</name>
    <message>
        <source>Nie można zapisać filmu %1: %2</source>
        <translation>Could not save the film %1: %2</translation>
    </message>
    <message>
        <source>koder filmu odmówił (błąd %1).</source>
        <translation>the film encoder refused (error %1).</translation>
    </message>
    <message>
        <source>nazwa nie kończy się na .mp4, .webm ani .gif.</source>
        <translation>the name does not end in .mp4, .webm or .gif.</translation>
    </message>
    <message>
        <source>FFmpeg nie ma zapisu tego rodzaju filmu.</source>
        <translation>FFmpeg cannot write this kind of film.</translation>
    </message>
    <message>
        <source>FFmpeg nie ma kodera tego rodzaju filmu.</source>
        <translation>FFmpeg has no encoder for this kind of film.</translation>
    </message>
    <message>
        <source>za mało pamięci.</source>
        <translation>not enough memory.</translation>
    </message>
    <message>
        <source>%1 Zapisano klatki: %2.</source>
        <translation>%1 Frames saved: %2.</translation>
    </message>
</context>
<context>
    <name>GeoFiles</name>
    <message>
        <source>Nie można zapisać pliku %1 z położeniem terenu: %2</source>
        <translation>Could not save the file %1 with the terrain&apos;s place: %2</translation>
    </message>
</context>
<context>
    <name>HeightRaster</name>
    <message>
        <source>ta biblioteka GDAL nie zapisuje tego formatu.</source>
        <translation>this GDAL library does not write this format.</translation>
    </message>
    <message>
        <source>za mało pamięci.</source>
        <translation>not enough memory.</translation>
    </message>
    <message>
        <source>Nie można wyeksportować wysokości do pliku %1: %2</source>
        <translation>Could not export heights to the file %1: %2</translation>
    </message>
    <message>
        <source>nazwa musi kończyć się na .tif, .tiff (GeoTIFF), .asc (siatka ESRI ASCII) albo .png (16-bitowy PNG).</source>
        <translation>the name must end in .tif, .tiff (GeoTIFF), .asc (ESRI ASCII grid) or .png (16-bit PNG).</translation>
    </message>
    <message>
        <source>Nie można zaimportować wysokości z pliku %1: %2</source>
        <translation>Could not import heights from the file %1: %2</translation>
    </message>
    <message>
        <source>skala wysokości musi być liczbą dodatnią.</source>
        <translation>the height scale must be a positive number.</translation>
    </message>
    <message>
        <source>Raster %1 × %2 zmniejszono %3 razy, uśredniając bloki %3 × %3 komórek, do %4 × %5.</source>
        <translation>The %1 × %2 raster was reduced by a factor of %3 to %4 × %5, averaging blocks of %3 × %3 cells.</translation>
    </message>
    <message>
        <source>wysokość %1 wykracza poza zakres, który program liczy.</source>
        <translation>the height %1 is outside the range the program works with.</translation>
    </message>
    <message>
        <source>raster jest uszkodzony albo niepełny.</source>
        <translation>the raster is damaged or incomplete.</translation>
    </message>
    <message>
        <source>raster jest uszkodzony albo niepełny (wiersz %1).</source>
        <translation>the raster is damaged or incomplete (row %1).</translation>
    </message>
    <message>
        <source>raster zawiera wartość nieskończoną (wiersz %1).</source>
        <translation>the raster holds an infinite value (row %1).</translation>
    </message>
    <message>
        <source>raster nie ma żadnego pasma.</source>
        <translation>the raster has no bands.</translation>
    </message>
    <message>
        <source>raster ma %1 pasma i żadne z nich nie jest jedynym pasmem wysokości (to raczej obraz barwny).</source>
        <translation>the raster has %1 bands and no single one of them holds the heights (it is more likely a colour image).</translation>
    </message>
    <message>
        <source>raster ma %1 pasm i żadne z nich nie jest jedynym pasmem wysokości (to raczej obraz barwny).</source>
        <translation>the raster has %1 bands and no single one of them holds the heights (it is more likely a colour image).</translation>
    </message>
    <message>
        <source>raster zawiera numery barw z palety, a nie wysokości.</source>
        <translation>the raster holds palette colour indexes, not heights.</translation>
    </message>
    <message>
        <source>raster zawiera liczby zespolone, a nie wysokości.</source>
        <translation>the raster holds complex numbers, not heights.</translation>
    </message>
    <message>
        <source>to nie jest raster wysokości, który program umie odczytać.</source>
        <translation>this is not an elevation raster that the program can read.</translation>
    </message>
    <message>
        <source>raster ma rozmiar 0.</source>
        <translation>the raster has a size of 0.</translation>
    </message>
    <message>
        <source>raster %1 × %2 jest zbyt duży: program czyta najwyżej 200 milionów komórek i 200 000 na boku.</source>
        <translation>the %1 × %2 raster is too large: the program reads at most 200 million cells and 200,000 on a side.</translation>
    </message>
    <message>
        <source>raster zapisano w blokach większych niż 64 MB, których program nie czyta.</source>
        <translation>the raster is stored in blocks larger than 64 MB, which the program does not read.</translation>
    </message>
    <message>
        <source>różnica między najwyższą a najniższą wysokością wykracza poza zakres, który program liczy.</source>
        <translation>the difference between the highest and the lowest height is outside the range the program works with.</translation>
    </message>
    <message>
        <source>Pominięto skalę zapisaną w rastrze (najwyższy punkt %1, poziom morza %2), bo nie zgadza się z jego wartościami od %3 do %4.</source>
        <translation>The scale stored in the raster (top %1, sea level %2) was left aside, as it does not agree with its values from %3 to %4.</translation>
    </message>
    <message>
        <source>obok rastra leży %1, który nie jest zwykłym plikiem, lecz potokiem, gniazdem lub urządzeniem; format rastra mógłby na nim czekać bez końca.</source>
        <translation>beside the raster lies %1, which is not a regular file but a pipe, a socket or a device; the raster&apos;s format could wait on it for ever.</translation>
    </message>
    <message>
        <source>odczytanie rastra wymagałoby %1 MB pamięci, a import może użyć najwyżej %2 MB.</source>
        <translation>reading the raster would take %1 MB of memory, and the import may use at most %2 MB.</translation>
    </message>
    <message>
        <source>siatka ESRI ASCII nie zapisze położenia terenu o komórkach obróconych albo niekwadratowych; zapisz wysokości jako GeoTIFF (.tif).</source>
        <translation>an ESRI ASCII grid cannot hold the place of a terrain whose cells are turned or not square; save the heights as a GeoTIFF (.tif).</translation>
    </message>
    <message>
        <source>Nie można wyeksportować spływu do pliku %1: %2</source>
        <translation>Could not export the flow to the file %1: %2</translation>
    </message>
    <message>
        <source>nazwa musi kończyć się na .tif lub .tiff (GeoTIFF).</source>
        <translation>the name must end in .tif or .tiff (GeoTIFF).</translation>
    </message>
</context>
<context>
    <name>ImageExport</name>
    <message>
        <source>Nie można zapisać obrazu %1: %2</source>
        <translation>Could not save the image %1: %2</translation>
    </message>
    <message>
        <source>za mało pamięci.</source>
        <translation>not enough memory.</translation>
    </message>
</context>
<context>
    <name>OffscreenView</name>
    <message>
        <source>nie można utworzyć kontekstu OpenGL 3.3 (brak sterownika grafiki lub ekranu)</source>
        <translation>cannot create an OpenGL 3.3 context (no graphics driver or display)</translation>
    </message>
    <message>
        <source>karta graficzna nie przyjęła obrazu %1 × %2</source>
        <translation>the graphics card refused a picture of %1 × %2</translation>
    </message>
    <message>
        <source>zabrakło pamięci na obraz</source>
        <translation>not enough memory for the picture</translation>
    </message>
</context>
<context>
    <name>PictureImport</name>
    <message>
        <source>Nie można zaimportować obrazu %1: %2</source>
        <translation>Could not import the image %1: %2</translation>
    </message>
    <message>
        <source>to nie jest obraz w znanym formacie.</source>
        <translation>this is not an image in a known format.</translation>
    </message>
    <message>
        <source>obraz jest uszkodzony.</source>
        <translation>the image is damaged.</translation>
    </message>
    <message>
        <source>obraz jest niepełny: plik kończy się przed końcem danych obrazu.</source>
        <translation>the image is incomplete: the file ends before the end of the image data.</translation>
    </message>
    <message>
        <source>obraz ma %1 × %2 pikseli; odczytanie go wymagałoby %3 MB pamięci, a import może użyć najwyżej %4 MB.</source>
        <translation>the image has %1 × %2 pixels; reading it would take %3 MB of memory, and the import may use at most %4 MB.</translation>
    </message>
    <message>
        <source>za mało pamięci, aby odczytać obraz.</source>
        <translation>not enough memory to read the image.</translation>
    </message>
    <message>
        <source>błąd odczytu pliku.</source>
        <translation>error reading the file.</translation>
    </message>
</context>
<context>
    <name>RiverFile</name>
    <message>
        <source>Nie można zapisać pliku %1: %2</source>
        <translation>Could not save the file %1: %2</translation>
    </message>
    <message>
        <source>program kończy pracę.</source>
        <translation>the program is closing.</translation>
    </message>
    <message>
        <source>teren zmienił się w trakcie zapisu.</source>
        <translation>the terrain changed while it was being saved.</translation>
    </message>
    <message>
        <source>Nie można otworzyć pliku %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <source>wiersz %1 jest dłuższy niż %2 znaków, a żaden wiersz pliku rzeki nie bywa tak długi.</source>
        <translation>line %1 is longer than %2 characters, and no line of a river file is ever that long.</translation>
    </message>
    <message>
        <source>plik kończy się przed wierszem %1.</source>
        <translation>the file ends before line %1.</translation>
    </message>
    <message>
        <source>wiersz %1 („%2”) nie jest liczbą całkowitą.</source>
        <translation>line %1 (“%2”) is not an integer.</translation>
    </message>
    <message>
        <source>Szerokość terenu %1 nie mieści się w przedziale od 1 do %2.</source>
        <translation>the terrain width %1 is outside the range from 1 to %2.</translation>
    </message>
    <message>
        <source>Wysokość terenu %1 nie mieści się w przedziale od 1 do %2.</source>
        <translation>the terrain height %1 is outside the range from 1 to %2.</translation>
    </message>
    <message>
        <source>wiersz %1 nie zawiera %2 wysokości (liczb całkowitych oddzielonych spacjami).</source>
        <translation>line %1 does not hold %2 heights (integers separated by spaces).</translation>
    </message>
</context>
<context>
    <name>TerrainScene</name>
    <message>
        <source>brak kontekstu OpenGL</source>
        <translation>no OpenGL context</translation>
    </message>
    <message>
        <source>potrzebny OpenGL 3.3, dostępny %1.%2</source>
        <translation>OpenGL 3.3 needed, %1.%2 available</translation>
    </message>
    <message>
        <source>sterownik nie przyjął programu cieniującego</source>
        <translation>the driver refused the shader program</translation>
    </message>
</context>
<context>
    <name>korvalen::AdditionalPage</name>
    <message>
        <source>Dodatkowe</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Parametr podziału (‰):</source>
        <translation>Splitting (‰):</translation>
    </message>
    <message>
        <source>Parametr podziału - ustala jakie jest prawdopodobieństwo na rozdwojenie rzeki.</source>
        <translation>Split parameter - sets how likely a river is to fork.</translation>
    </message>
    <message>
        <source>Parametr bezpieczeństwa:</source>
        <translation>Safety limit:</translation>
    </message>
    <message>
        <source>Parametr bezpieczeństwa - ustala ile razy dana rzeka może przebywać w tym samym miejscu.</source>
        <translation>Safety parameter - sets how many times a river may pass through the same place.</translation>
    </message>
    <message>
        <source>Przerywaj rzekę, gdy jest pod poziomem morza</source>
        <translation>End the river when it is below sea level</translation>
    </message>
    <message>
        <source>UWAGA! Musi być zaznaczone w każdym nieliniowym terenie!</source>
        <translation>NOTE! Must be ticked on every non-linear terrain!</translation>
    </message>
    <message>
        <source>Narysuj</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>Rysuje na nowo rzeki i głębokości.</source>
        <translation>Draws the rivers and depths again.</translation>
    </message>
</context>
<context>
    <name>korvalen::BasinChart</name>
    <message>
        <source>Stosunek liczby zlewisk do liczby wygenerowanych rzek</source>
        <translation>Number of basins against number of rivers generated</translation>
    </message>
    <message>
        <source>Liczba wygenerowanych rzek</source>
        <translation>Number of rivers generated</translation>
    </message>
    <message>
        <source>Liczba zlewisk</source>
        <translation>Number of basins</translation>
    </message>
    <message>
        <source>Wartości punktu wykresu</source>
        <translation>Chart point values</translation>
    </message>
    <message>
        <source>Rzeki: %1, zlewiska: %2</source>
        <translation>Rivers: %1, basins: %2</translation>
    </message>
</context>
<context>
    <name>korvalen::DepressionFillControls</name>
    <message>
        <source>Wypełnij
zagłębienia</source>
        <translation>Fill
depressions</translation>
    </message>
    <message>
        <source>Podnosi dna zagłębień terenu do poziomu, na którym woda by się z nich przelała, tak aby z każdej komórki lądu woda mogła spłynąć do brzegu mapy lub do morza. Komórki, z których woda już spływa, nie zmieniają się.</source>
        <translation>Raises the floors of the terrain&apos;s depressions to the level at which water would spill over from them, so that water can run from every land cell to the edge of the map or to the sea. Cells from which water already runs off do not change.</translation>
    </message>
    <message>
        <source>ze spadkiem</source>
        <translation>with a slope</translation>
    </message>
    <message>
        <source>Wypełnione komórki nie leżą płasko: każda jest o jednostkę wyżej od tej, przez którą spływa, tak aby woda z każdej komórki płynęła stale w dół. Długa płaska dolina staje się wtedy rampą, która wznosi się o jednostkę na każdą komórkę i może sięgnąć wyżej niż brzegi zagłębienia.</source>
        <translation>Filled cells do not lie level: each stands one unit above the cell it drains through, so that water runs downhill from every cell all the way. A long flat valley then becomes a ramp that rises one unit per cell and can reach higher than the rim of the depression.</translation>
    </message>
</context>
<context>
    <name>korvalen::ExportPage</name>
    <message>
        <source>Bitmapy</source>
        <translation>Bitmaps</translation>
    </message>
    <message>
        <source>Obrazy PNG</source>
        <translation>PNG images</translation>
    </message>
    <message>
        <source>Obrazy JPEG</source>
        <translation>JPEG images</translation>
    </message>
    <message>
        <source>Obrazy TIFF</source>
        <translation>TIFF images</translation>
    </message>
    <message>
        <source>Obrazy WebP</source>
        <translation>WebP images</translation>
    </message>
    <message>
        <source>Wszystkie pliki</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Eksport</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Mapa głębokości</source>
        <translation>Depth map</translation>
    </message>
    <message>
        <source>Eksportuje mapę głębokości.</source>
        <translation>Exports the depth map.</translation>
    </message>
    <message>
        <source>Mapa wody</source>
        <translation>Water map</translation>
    </message>
    <message>
        <source>Eksportuje mapę wody.</source>
        <translation>Exports the water map.</translation>
    </message>
    <message>
        <source>Eksportuj obraz</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>Eksportuj wykres</source>
        <translation>Export chart</translation>
    </message>
    <message>
        <source>Zapisuje wykres zlewisk: do pliku .csv jego punkty (liczba rzek, liczba zlewisk), do pliku .png jako obraz.</source>
        <translation>Saves the basin chart: its points (number of rivers, number of basins) to a .csv file, or the chart as a picture to a .png file.</translation>
    </message>
    <message>
        <source>Eksportuj rzeki</source>
        <translation>Export rivers</translation>
    </message>
    <message>
        <source>Zapisuje rzeki jako czarno-biały obraz PNG o rozmiarze terenu: piksel biały to komórka z rzeką, czarny - bez rzeki.</source>
        <translation>Saves the rivers as a black and white PNG image the size of the terrain: a white pixel is a cell with a river, a black one a cell without.</translation>
    </message>
    <message>
        <source>Eksportuj wysokości</source>
        <translation>Export heights</translation>
    </message>
    <message>
        <source>Zapisuje wysokości terenu jako GeoTIFF, siatkę ESRI ASCII lub 16-bitowy obraz PNG w odcieniach szarości. GeoTIFF i siatka ASCII zachowują wysokości dokładnie; PNG jest przeskalowany tak, że najwyższy punkt skali (maksymalna wysokość terenu) ma wartość 65535.</source>
        <translation>Saves the terrain&apos;s heights as a GeoTIFF, an ESRI ASCII grid or a 16-bit greyscale PNG image. The GeoTIFF and the ASCII grid keep the heights exactly; the PNG is scaled so that the top of the scale (the terrain&apos;s maximum height) has the value 65535.</translation>
    </message>
    <message>
        <source>Eksportuj spływ</source>
        <translation>Export flow</translation>
    </message>
    <message>
        <source>Zapisuje mapę spływu tak, jak jest narysowana (z rzekami, bez cieniowania), jako obraz BMP, PNG, JPEG lub inny.</source>
        <translation>Saves the flow map as drawn (with rivers, without shading) as a BMP, PNG, JPEG or other picture.</translation>
    </message>
    <message>
        <source>Pliki CSV</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>GeoTIFF</source>
        <translation>GeoTIFF</translation>
    </message>
    <message>
        <source>Siatka ESRI ASCII</source>
        <translation>ESRI ASCII grid</translation>
    </message>
    <message>
        <source>PNG 16-bitowy w odcieniach szarości</source>
        <translation>16-bit greyscale PNG</translation>
    </message>
    <message>
        <source>Eksportuj mapę spływu</source>
        <translation>Export flow map</translation>
    </message>
    <message>
        <source>Nie zapisano pliku %1.</source>
        <translation>The file %1 was not saved.</translation>
    </message>
    <message>
        <source>Zapisano plik %1.</source>
        <translation>Saved the file %1.</translation>
    </message>
</context>
<context>
    <name>korvalen::FilePage</name>
    <message>
        <source>Plik</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Otwórz</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Otwiera plik z rzeką.</source>
        <translation>Opens a river file.</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zapisuje plik z rzeką.</source>
        <translation>Saves the river file.</translation>
    </message>
    <message>
        <source>Pokaż dodatkowe informacje</source>
        <translation>Show additional information</translation>
    </message>
    <message>
        <source>Pokazuje informacje o tworzeniu rzeki, erozji i lawinach.</source>
        <translation>Shows information on how rivers form, on erosion and on landslides.</translation>
    </message>
    <message>
        <source>Otwórz rzekę</source>
        <translation>Open river</translation>
    </message>
    <message>
        <source>Pliki tekstowe|*.txt|Wszystkie pliki|*.*</source>
        <translation>Text files|*.txt|All files|*.*</translation>
    </message>
    <message>
        <source>Zapisz rzekę</source>
        <translation>Save river</translation>
    </message>
    <message>
        <source>Pliku %1 już nie ma; usunięto go z listy ostatnich plików.</source>
        <translation>The file %1 is no longer there; it was taken off the list of recent files.</translation>
    </message>
</context>
<context>
    <name>korvalen::FilmRecorder</name>
    <message>
        <source>Nie można nagrywać widoku 3D: nie udało się uruchomić OpenGL.</source>
        <translation>Cannot record the 3D view: OpenGL could not be started.</translation>
    </message>
    <message>
        <source>Nie można nagrywać: brak obrazu do sfilmowania.</source>
        <translation>Cannot record: there is no picture to film.</translation>
    </message>
    <message>
        <source>Nie można nagrywać dalej: brak obrazu do sfilmowania.</source>
        <translation>Cannot record further: there is no picture to film.</translation>
    </message>
</context>
<context>
    <name>korvalen::FlowPage</name>
    <message>
        <source>Przelicz</source>
        <translation>Recompute</translation>
    </message>
    <message>
        <source>Oblicza spływ terenu, jaki jest teraz: ile komórek oddaje wodę przez każdą komórkę, gdy woda płynie do najniższego niższego sąsiada. Nowy teren jest przeliczany sam; zmiany deszczu - po naciśnięciu.</source>
        <translation>Computes the flow of the terrain as it is now: how many cells drain through each cell when water runs to the lowest of its lower neighbours. A new terrain is computed automatically; changes made by rain, when you press this button.</translation>
    </message>
    <message>
        <source>Spływ</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>Spływ jeszcze nie obliczony.</source>
        <translation>Flow not computed yet.</translation>
    </message>
    <message>
        <source>Największy spływ: %1</source>
        <translation>Largest flow: %1</translation>
    </message>
    <message>
        <source>Liczba komórek, których woda spływa przez komórkę o największym spływie, ją samą licząc.</source>
        <translation>The number of cells whose water runs through the cell with the largest flow, that cell included.</translation>
    </message>
    <message>
        <source>Obliczam spływ...</source>
        <translation>Computing flow...</translation>
    </message>
    <message>
        <source>Rzędy Strahlera</source>
        <translation>Strahler orders</translation>
    </message>
    <message>
        <source>Rysuje kanały sieci rzecznej w kolorach ich rzędów Strahlera, tak jak je ostatnio zmierzono na stronie „Sieć rzeczna”.</source>
        <translation>Draws the channels of the river network in the colours of their Strahler orders, as last measured on the page “River network”.</translation>
    </message>
    <message>
        <source>Rzędy Strahlera są sieci terenu z wypełnionymi zagłębieniami, a mapa spływu pokazuje teren bez wypełnienia: odznacz to pole na stronie „Sieć rzeczna” i przelicz.</source>
        <translation>The Strahler orders are of the network of the terrain with its depressions filled, while the flow map shows the terrain unfilled: untick that box on the page “River network” and recompute.</translation>
    </message>
    <message>
        <source>Rzędy Strahlera pojawią się po „Przelicz” na stronie „Sieć rzeczna”.</source>
        <translation>The Strahler orders appear after “Recompute” on the page “River network”.</translation>
    </message>
</context>
<context>
    <name>korvalen::GeneratorPage</name>
    <message>
        <source>Generator</source>
        <translation>Generator</translation>
    </message>
    <message>
        <source>Szerokość:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Szerokość nowego terenu.</source>
        <translation>Width of the new terrain.</translation>
    </message>
    <message>
        <source>Wysokość:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Wysokość nowego terenu.</source>
        <translation>Height of the new terrain.</translation>
    </message>
    <message>
        <source>Generator:</source>
        <translation>Generator:</translation>
    </message>
    <message>
        <source>Liniowy</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Paraboliczny</source>
        <translation>Parabolic</translation>
    </message>
    <message>
        <source>Trygonometryczny</source>
        <translation>Trigonometric</translation>
    </message>
    <message>
        <source>Fraktalny</source>
        <translation>Fractal</translation>
    </message>
    <message>
        <source>Kształt nowego terenu.</source>
        <translation>Shape of the new terrain.</translation>
    </message>
    <message>
        <source>Stromość (‰):</source>
        <translation>Steepness (‰):</translation>
    </message>
    <message>
        <source>Nachylenie nowego terenu - im mniejsze, tym bardziej płaski jest teren.</source>
        <translation>Slope of the new terrain - the smaller it is, the flatter the terrain.</translation>
    </message>
    <message>
        <source>Poziom wody:</source>
        <translation>Water level:</translation>
    </message>
    <message>
        <source>Generuj</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>Kliknięcie tego przycisku generuje nowy teren.</source>
        <translation>Click this button to generate a new terrain.</translation>
    </message>
    <message>
        <source>Poziom wody (%1%) - im większy, tym wyżej jest woda.</source>
        <translation>Water level (%1%) - the larger it is, the higher the water.</translation>
    </message>
</context>
<context>
    <name>korvalen::HelpPage</name>
    <message>
        <source>Język:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Język okna. Zawartość zapisywanych plików od niego nie zależy.</source>
        <translation>The window&apos;s language. What is written to files does not depend on it.</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Otwiera krótką pomoc programu (F1).</source>
        <translation>Opens a short help on the program (F1).</translation>
    </message>
</context>
<context>
    <name>korvalen::HelpWindow</name>
    <message>
        <source>rzeka pierwszy raz weszła do tej komórki.</source>
        <translation>a river entered this cell for the first time.</translation>
    </message>
    <message>
        <source>rzeka weszła do tej komórki po raz N-ty.</source>
        <translation>a river entered this cell for the Nth time.</translation>
    </message>
    <message>
        <source>szanse, że rzeka pójdzie stąd w górę, w dół, w lewo i w prawo.</source>
        <translation>the chances of the river going from here up, down, left and right.</translation>
    </message>
    <message>
        <source>rzeka wyszła poza teren.</source>
        <translation>a river left the terrain.</translation>
    </message>
    <message>
        <source>erozja wykopała tę komórkę, a zbyt strome brzegi wokół niej się osunęły.</source>
        <translation>erosion dug this cell, and the banks around it that were too steep slid down.</translation>
    </message>
    <message>
        <source>osuwisko zatrzymano, zanim ustało samo.</source>
        <translation>a landslide was stopped before it ended by itself.</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Dziennik&lt;/h2&gt;&lt;p&gt;Dziennik widać obok map, gdy zaznaczone jest „Pokaż dodatkowe informacje” (strona „Plik”). Komórkę podaje jako [y, x]: najpierw wiersz, potem kolumnę, licząc od 1.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Log&lt;/h2&gt;&lt;p&gt;The log is shown beside the maps when “Show additional information” is ticked (page “File”). It gives a cell as [y, x]: the row first, then the column, counting from 1.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Ctrl+C kopiuje zaznaczone wiersze; „Wyczyść” w menu pod prawym przyciskiem myszy opróżnia dziennik.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Ctrl+C copies the selected lines; “Clear” in the right-click menu empties the log.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Korvalen — pomoc</source>
        <translation>Korvalen — Help</translation>
    </message>
    <message>
        <source>Tekst pomocy</source>
        <translation>Help text</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Strony u góry okna&lt;/h2&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Plik&lt;/b&gt; – „Otwórz” wczytuje, a „Zapisz” zapisuje plik z terenem i jego rzekami. „Ostatnie pliki” otwierają jeden z ośmiu ostatnio otwartych lub zapisanych. „Pokaż dodatkowe informacje” pokazuje obok map dziennik tworzenia rzek.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Generator&lt;/b&gt; – „Generuj” tworzy nowy teren o podanej szerokości, wysokości, kształcie, stromości i poziomie wody. Kształt „Fraktalny” to wzgórza, doliny, wybrzeża i wyspy z szumu fraktalnego: stromość jest tam różnicą wysokości między najniższym a najwyższym punktem, a przy zaznaczonym „Stałe ziarno” to samo ziarno i rozmiar dają zawsze ten sam teren.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Symulator&lt;/b&gt; – parametry sąsiedztwa, erozji i lawiny. „Deszcz” pada w losowym miejscu, „Stop!” kończy deszcz.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Import&lt;/b&gt; – tworzy teren z obrazu, którego jasność staje się wysokością („Importuj bitmapę”), albo z rastra wysokości, np. GeoTIFF lub kafla SRTM („Importuj wysokości”).&lt;/li&gt;&lt;li&gt;&lt;b&gt;Eksport&lt;/b&gt; – zapisuje do plików mapę głębokości, mapę wody, mapę spływu, wykres zlewisk, rzeki i wysokości terenu.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Dodatkowe&lt;/b&gt; – parametry podziału i bezpieczeństwa, przerywanie rzeki pod poziomem morza oraz „Narysuj”, które rysuje mapy na nowo.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Edycja&lt;/b&gt; – „Cofnij” i „Ponów” zmiany terenu: deszcz, generowanie, wypełnienie zagłębień, import i otwarcie pliku. „Wypełnij zagłębienia” podnosi dna zagłębień do poziomu, na którym woda by się z nich przelała, tak aby z każdej komórki lądu mogła spłynąć do brzegu mapy lub do morza; komórki, z których woda już spływa, się nie zmieniają. Z zaznaczonym „ze spadkiem” wypełnione komórki nie leżą płasko, lecz opadają o jednostkę na komórkę: długie płaskie doliny stają się wtedy rampami.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Widok&lt;/b&gt; – powiększenie map, sposób ich pomniejszania, legenda kolorów i cieniowanie rzeźby na każdej mapie.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Losowanie&lt;/b&gt; – ziarno losowania. Gdy zaznaczone jest „Stałe ziarno”, ten sam teren i te same deszcze dają te same rzeki.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Pomoc&lt;/b&gt; – wybór języka programu i przycisk „Pomoc”, który otwiera to okno.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Scenariusze&lt;/b&gt; – gotowe ustawienia generatora i parametrów, które w kilka chwil pokazują doliny, wyspy, osuwiska lub rozgałęzione rzeki, z opisem, co kliknąć dalej.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h2&gt;Pages at the top of the window&lt;/h2&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;File&lt;/b&gt; – “Open” loads and “Save” saves a file with a terrain and its rivers. “Recent files” opens one of the eight files opened or saved last. “Show additional information” shows the log of how the rivers form beside the maps.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Generator&lt;/b&gt; – “Generate” makes a new terrain of the given width, height, shape, steepness and water level. The shape “Fractal” makes hills, valleys, coasts and islands from fractal noise: its steepness is the difference in height between the lowest and the highest point, and with “Fixed seed” ticked the same seed and size always give the same terrain.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Simulator&lt;/b&gt; – the neighbourhood, erosion and avalanche parameters. “Rain” makes it rain at a random place; “Stop!” ends the rain.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Import&lt;/b&gt; – makes a terrain from a picture whose brightness becomes the height (“Import bitmap”), or from an elevation raster such as a GeoTIFF or an SRTM tile (“Import heights”).&lt;/li&gt;&lt;li&gt;&lt;b&gt;Export&lt;/b&gt; – saves the depth map, the water map, the flow map, the basin chart, the rivers and the terrain&apos;s heights to files.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Advanced&lt;/b&gt; – the split and safety parameters, ending a river below sea level, and “Redraw”, which draws the maps again.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Edit&lt;/b&gt; – “Undo” and “Redo” for changes to the terrain: a rain, a generation, filling depressions, an import or opening a file. “Fill depressions” raises the floors of depressions to the level at which water would spill over from them, so that water can run from every land cell to the edge of the map or to the sea; cells from which water already runs off do not change. With “with a slope” ticked, filled cells do not lie level but fall one unit per cell: long flat valleys then become ramps.&lt;/li&gt;&lt;li&gt;&lt;b&gt;View&lt;/b&gt; – the zoom of the maps, how they are reduced, the colour legend and relief shading on every map.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Randomness&lt;/b&gt; – the random seed. With “Fixed seed” ticked, the same terrain and the same rains give the same rivers.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Help&lt;/b&gt; – the program&apos;s language and the “Help” button, which opens this window.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Scenarios&lt;/b&gt; – ready settings of the generator and the parameters that show valleys, islands, landslides or branching rivers within moments, with what to click next.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Mapy&lt;/h2&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Głębokość&lt;/b&gt; – wysokość terenu w odcieniach zieleni: im jaśniej, tym wyżej. Morze jest ciemnozielone.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Woda&lt;/b&gt; – ten sam teren z rzekami w odcieniach błękitu i jasnoniebieskim morzem; drogi rzek są czerwone.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Statystyki&lt;/b&gt; – wykres liczby zlewisk względem liczby wygenerowanych rzek, z punktem po każdym deszczu.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Spływ&lt;/b&gt; – gdzie zbierałaby się woda, gdyby spływała zawsze do najniższego niższego sąsiada: przez jasne komórki przepływa woda z niewielu komórek, przez ciemnoniebieskie – z bardzo wielu (skala logarytmiczna; legenda podaje liczby komórek). Rzeki są narysowane na wierzchu w kolorach mapy wody. Spływ liczy się po każdym generowaniu, imporcie, otwarciu pliku, wypełnieniu zagłębień, cofnięciu i ponowieniu; po deszczach „Przelicz” uwzględnia to, co wykopała erozja. Po płaskim terenie woda płynie ku niższemu i z dala od wyższego, bez zmiany wysokości, więc teren z wypełnionymi zagłębieniami odprowadza wodę wszędzie.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h2&gt;Maps&lt;/h2&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Depth&lt;/b&gt; – the height of the terrain in shades of green: the lighter, the higher. The sea is dark green.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Water&lt;/b&gt; – the same terrain with the rivers in shades of blue and the sea in light blue; the rivers&apos; paths are red.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Statistics&lt;/b&gt; – a chart of the number of drainage basins against the number of rivers made, with a point after each rain.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Flow&lt;/b&gt; – where water would gather if it always ran to the lowest lower neighbour: light cells pass on the water of few cells, dark blue ones that of very many (a logarithmic scale; the legend gives the numbers of cells). The rivers are drawn over it in the water map&apos;s colours. The flow is computed after each generation, import, opening of a file, filling of depressions, undo and redo; after rains, “Recompute” takes in what erosion has dug. On level land water runs towards lower land and away from higher land, with no height changed, so a terrain with its depressions filled drains everywhere.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Mysz i klawisze&lt;/h2&gt;&lt;ul&gt;&lt;li&gt;Kliknięcie mapy wywołuje deszcz w tym miejscu, gdy zaznaczone jest „Kliknięcie generuje deszcz” (strona „Symulator”).&lt;/li&gt;&lt;li&gt;Ctrl i kółko myszy powiększają lub pomniejszają mapy wokół komórki pod wskaźnikiem, o jedną czwartą na ząbek kółka. Ctrl++ i Ctrl+- zmieniają powiększenie o krok, Ctrl+0 dopasowuje cały teren do strony, Ctrl+1 pokazuje jeden piksel na komórkę.&lt;/li&gt;&lt;li&gt;Kółko myszy przewija mapę w pionie, Shift i kółko – w poziomie. Przeciąganie myszą przy wciśniętej spacji przesuwa mapę.&lt;/li&gt;&lt;li&gt;Pasek stanu na dole okna podaje wysokość komórki pod wskaźnikiem.&lt;/li&gt;&lt;li&gt;Ctrl+Z cofa, a Ctrl+Y ponawia ostatnią zmianę terenu.&lt;/li&gt;&lt;li&gt;Ctrl+O otwiera plik z rzeką. Ctrl+S zapisuje teren do jego pliku bez pytania (a gdy teren nie ma pliku, pyta o nazwę), Ctrl+Shift+S zawsze pyta o nazwę.&lt;/li&gt;&lt;li&gt;„Stop!” kończy trwający deszcz; to, co już się osunęło, zostaje.&lt;/li&gt;&lt;li&gt;F1 otwiera tę pomoc, Escape ją zamyka.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h2&gt;Mouse and keys&lt;/h2&gt;&lt;ul&gt;&lt;li&gt;Clicking a map makes it rain there when “Click makes rain” is ticked (page “Simulator”).&lt;/li&gt;&lt;li&gt;Ctrl with the mouse wheel zooms the maps in or out around the cell under the pointer, by a quarter per notch of the wheel. Ctrl++ and Ctrl+- zoom by one step, Ctrl+0 fits the whole terrain in the page, Ctrl+1 shows one pixel per cell.&lt;/li&gt;&lt;li&gt;The mouse wheel scrolls the map up and down, Shift with the wheel scrolls it sideways. Dragging with the Space bar held down moves the map.&lt;/li&gt;&lt;li&gt;The status line at the bottom of the window shows the height of the cell under the pointer.&lt;/li&gt;&lt;li&gt;Ctrl+Z undoes and Ctrl+Y redoes the last change to the terrain.&lt;/li&gt;&lt;li&gt;Ctrl+O opens a river file. Ctrl+S saves the terrain to its file without asking (and asks for a name when the terrain has no file), Ctrl+Shift+S always asks for a name.&lt;/li&gt;&lt;li&gt;“Stop!” ends the rain in progress; whatever has already slid stays as it is.&lt;/li&gt;&lt;li&gt;F1 opens this help and Escape closes it.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Pliki&lt;/h2&gt;&lt;ul&gt;&lt;li&gt;Pliki z rzeką są plikami tekstowymi; ich nazwę i miejsce wybiera się po kliknięciu „Zapisz” lub „Otwórz”. Teren otwarty z pliku lub do niego zapisany należy do tego pliku (jego nazwa jest w tytule okna); teren wygenerowany lub zaimportowany nie należy do żadnego.&lt;/li&gt;&lt;li&gt;Mapy, wykres, rzeki i wysokości trafiają do plików wskazanych na stronie „Eksport”. Teren z rastra, który mówi, gdzie leży na Ziemi, zachowuje to położenie: GeoTIFF ma je w sobie, obok 16-bitowego PNG i map zapisywane są plik świata i plik .prj, a obok siatki ASCII plik .prj.&lt;/li&gt;&lt;li&gt;Sam program przechowuje tylko swoje ustawienia: wybrany język, listę ostatnich plików i miejsce okna, w ustawieniach Qt użytkownika.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h2&gt;Files&lt;/h2&gt;&lt;ul&gt;&lt;li&gt;River files are text files; you choose their name and folder when you click “Save” or “Open”. A terrain opened from a file or saved to it belongs to that file (its name is in the window&apos;s title); a generated or imported terrain belongs to none.&lt;/li&gt;&lt;li&gt;Maps, the chart, the rivers and the heights go to the files you name on the “Export” page. A terrain made from a raster that tells where it lies on Earth keeps that place: a GeoTIFF holds it within, a world file and a .prj file are written beside a 16-bit PNG and the maps, and a .prj file beside an ASCII grid.&lt;/li&gt;&lt;li&gt;The program itself keeps only its settings: the chosen language, the list of recent files and the place of the window, in the user&apos;s Qt settings.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Sieć rzeczna&lt;/h2&gt;&lt;p&gt;Strona map „Sieć rzeczna” mierzy sieć kanałów terenu tak, jak mierzy się sieci rzek: kanałem jest komórka, przez którą spływa co najmniej „Próg kanału” komórek (tak jak na mapie spływu). Tabela podaje rzędy Strahlera, współczynniki Hortona R_B, R_L i R_A, wykładnik h prawa Hacka (najdłuższa droga L rośnie jak A^h), wykładnik β rozkładu powierzchni zlewni (P(A ≥ a) maleje jak a^−β), gęstość sieci i to, ile komórek rzek z deszczy leży na kanałach, z przedziałami 95 % i wartościami opublikowanymi obok: sieci losowe Scheideggera mają h = 2/3 i β = 1/3, prawdziwe rzeki h ≈ 0,57 i β ≈ 0,43, a R_B między 3,5 a 4. „Przelicz” mierzy teren, jaki jest teraz (z zaznaczonym „z wypełnionymi zagłębieniami” – teren, jaki byłby po ich wypełnieniu, bez zmiany samego terenu); „Eksportuj” zapisuje miary jako JSON albo CSV. „Rzędy Strahlera” na stronie „Spływ” rysuje kanały w kolorach ich rzędów.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;River network&lt;/h2&gt;&lt;p&gt;The map page “River network” measures the terrain&apos;s network of channels as river networks are measured: a channel is a cell through which at least “Channel threshold” cells drain (as on the flow map). The table gives the Strahler orders, Horton&apos;s ratios R_B, R_L and R_A, the exponent h of Hack&apos;s law (the longest way L grows as A^h), the exponent β of the distribution of drained area (P(A ≥ a) falls as a^−β), the drainage density and how many of the rains&apos; river cells lie on the channels, with 95 % intervals and the published values beside them: Scheidegger&apos;s random networks have h = 2/3 and β = 1/3, real rivers h ≈ 0.57 and β ≈ 0.43, and R_B between 3.5 and 4. “Recompute” measures the terrain as it is now (with “with depressions filled” ticked, the terrain as it would be with them filled, leaving the terrain itself as it is); “Export” saves the measures as JSON or CSV. “Strahler orders” on the page “Flow” draws the channels in the colours of their orders.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>korvalen::ImportPage</name>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Importuj bitmapę</source>
        <translation>Import bitmap</translation>
    </message>
    <message>
        <source>Maksymalna wysokość:</source>
        <translation>Maximum height:</translation>
    </message>
    <message>
        <source>Wysokość, którą osiąga biel obrazu - im większa, tym wyższy jest teren.</source>
        <translation>The height that white in the picture reaches - the larger it is, the higher the terrain.</translation>
    </message>
    <message>
        <source>Importuj obraz</source>
        <translation>Import picture</translation>
    </message>
    <message>
        <source>Obrazy</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Bitmapy|*.bmp|Pliki JPEG|*.jpg;*.jpeg|Wszystkie pliki|*.*</source>
        <translation>Bitmaps|*.bmp|JPEG files|*.jpg;*.jpeg|All files|*.*</translation>
    </message>
    <message>
        <source>Importuj wysokości</source>
        <translation>Import heights</translation>
    </message>
    <message>
        <source>Tworzy teren z rastra wysokości (GeoTIFF, siatka ESRI ASCII, kafel SRTM i inne): wartości rastra stają się wysokościami, a jego poziom 0 – poziomem morza. Raster większy niż 4000 na boku zostaje zmniejszony przez uśrednienie bloków.</source>
        <translation>Makes a terrain from an elevation raster (GeoTIFF, ESRI ASCII grid, SRTM tile and others): the raster&apos;s values become the heights, and its level 0 becomes sea level. A raster larger than 4000 on a side is reduced by averaging blocks.</translation>
    </message>
    <message>
        <source>Skala wysokości:</source>
        <translation>Height scale:</translation>
    </message>
    <message>
        <source>Mnożnik wartości rzeczywistych rastra przed zaokrągleniem do całości, np. 10 dla wysokości w metrach z jednym miejscem po przecinku. Wartości całkowite zostają bez zmian.</source>
        <translation>The factor the raster&apos;s fractional values are multiplied by before they are rounded to whole numbers, e.g. 10 for heights in metres with one decimal place. Integer values stay as they are.</translation>
    </message>
    <message>
        <source>GeoTIFF</source>
        <translation>GeoTIFF</translation>
    </message>
    <message>
        <source>Siatki ESRI ASCII</source>
        <translation>ESRI ASCII grids</translation>
    </message>
    <message>
        <source>Kafle SRTM</source>
        <translation>SRTM tiles</translation>
    </message>
    <message>
        <source>Wszystkie pliki</source>
        <translation>All files</translation>
    </message>
</context>
<context>
    <name>korvalen::LogPanel</name>
    <message>
        <source>Informacje</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Wyczyść</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>korvalen::MapLegend</name>
    <message>
        <source>morze</source>
        <translation>sea</translation>
    </message>
    <message>
        <source>droga rzeki</source>
        <translation>river path</translation>
    </message>
    <message>
        <source>ląd</source>
        <translation>land</translation>
    </message>
    <message>
        <source>rzeka</source>
        <translation>river</translation>
    </message>
    <message>
        <source>Legenda</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Legenda mapy głębokości</source>
        <translation>Depth map legend</translation>
    </message>
    <message>
        <source>Legenda mapy wody</source>
        <translation>Water map legend</translation>
    </message>
    <message>
        <source>spływ (liczba komórek)</source>
        <translation>flow (number of cells)</translation>
    </message>
    <message>
        <source>Legenda mapy spływu</source>
        <translation>Flow map legend</translation>
    </message>
    <message>
        <source>rząd %1</source>
        <translation>order %1</translation>
    </message>
</context>
<context>
    <name>korvalen::MapPages</name>
    <message>
        <source>%1, spływ: %2</source>
        <translation>%1, flow: %2</translation>
    </message>
    <message>
        <source>Wysokość: %1, morze</source>
        <translation>Height: %1, sea</translation>
    </message>
    <message>
        <source>Wysokość: %1, rzeka</source>
        <translation>Height: %1, river</translation>
    </message>
    <message>
        <source>Wysokość: %1</source>
        <translation>Height: %1</translation>
    </message>
    <message>
        <source>Głębokość</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Woda</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>Statystyki</source>
        <translation>Statistics</translation>
    </message>
</context>
<context>
    <name>korvalen::NetworkPage</name>
    <message>
        <source>Mierzę sieć rzeczną...</source>
        <translation>Measuring the river network...</translation>
    </message>
    <message>
        <source>Sieć jeszcze nie zmierzona.</source>
        <translation>The network has not been measured yet.</translation>
    </message>
    <message>
        <source>Brak kanałów: próg kanału przekracza największą zlewnię na lądzie (%1 komórek).</source>
        <translation>No channels: the channel threshold is above the largest basin on land (%1 cells).</translation>
    </message>
    <message>
        <source>Kanały: komórki, przez które spływa co najmniej %1 komórek.</source>
        <translation>Channels: cells through which at least %1 cells drain.</translation>
    </message>
    <message>
        <source>Miara</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Wartość (przedział 95 %)</source>
        <translation>Value (95 % interval)</translation>
    </message>
    <message>
        <source>Wartości opublikowane</source>
        <translation>Published values</translation>
    </message>
    <message>
        <source>Komórki lądu</source>
        <translation>Land cells</translation>
    </message>
    <message>
        <source>Komórki kanałów</source>
        <translation>Channel cells</translation>
    </message>
    <message>
        <source>Gęstość sieci</source>
        <translation>Drainage density</translation>
    </message>
    <message>
        <source>Rzędy Strahlera</source>
        <translation>Strahler orders</translation>
    </message>
    <message>
        <source>Współczynnik bifurkacji R_B</source>
        <translation>Bifurcation ratio R_B</translation>
    </message>
    <message>
        <source>Współczynnik długości R_L</source>
        <translation>Length ratio R_L</translation>
    </message>
    <message>
        <source>Współczynnik powierzchni R_A</source>
        <translation>Area ratio R_A</translation>
    </message>
    <message>
        <source>Wykładnik Hacka h</source>
        <translation>Hack&apos;s exponent h</translation>
    </message>
    <message>
        <source>Wykładnik rozkładu powierzchni β</source>
        <translation>Exponent of the area distribution β</translation>
    </message>
    <message>
        <source>Komórki rzek na kanałach</source>
        <translation>River cells on channels</translation>
    </message>
    <message>
        <source>%1 z %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Rząd %1</source>
        <translation>Order %1</translation>
    </message>
    <message>
        <source>strumienie: %1, średnia długość: %2, średnia powierzchnia: %3</source>
        <translation>streams: %1, mean length: %2, mean area: %3</translation>
    </message>
    <message>
        <source>Prawo Hacka</source>
        <translation>Hack&apos;s law</translation>
    </message>
    <message>
        <source>Powierzchnia zlewni A (komórki)</source>
        <translation>Drained area A (cells)</translation>
    </message>
    <message>
        <source>Najdłuższa droga L (komórki)</source>
        <translation>Longest path L (cells)</translation>
    </message>
    <message>
        <source>Rozkład powierzchni zlewni</source>
        <translation>Distribution of drained area</translation>
    </message>
    <message>
        <source>a (komórki)</source>
        <translation>a (cells)</translation>
    </message>
    <message>
        <source>P(A ≥ a)</source>
        <translation>P(A ≥ a)</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku %1: %2</source>
        <translation>Could not save the file %1: %2</translation>
    </message>
    <message>
        <source>Przelicz</source>
        <translation>Recompute</translation>
    </message>
    <message>
        <source>Mierzy sieć rzeczną terenu, jaki jest teraz: rzędy Strahlera, współczynniki Hortona, prawo Hacka i rozkład powierzchni zlewni.</source>
        <translation>Measures the river network of the terrain as it is now: Strahler orders, Horton&apos;s ratios, Hack&apos;s law and the distribution of drained area.</translation>
    </message>
    <message>
        <source>Próg kanału:</source>
        <translation>Channel threshold:</translation>
    </message>
    <message>
        <source>Komórka należy do sieci rzecznej, gdy spływa przez nią co najmniej tyle komórek.</source>
        <translation>A cell belongs to the river network when at least this many cells drain through it.</translation>
    </message>
    <message>
        <source>Eksportuj</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Zapisuje miary sieci jako JSON albo, dla nazwy kończącej się na .csv, jako CSV.</source>
        <translation>Saves the network&apos;s measures as JSON or, for a name ending in .csv, as CSV.</translation>
    </message>
    <message>
        <source>Eksportuj sieć rzeczną</source>
        <translation>Export the river network</translation>
    </message>
    <message>
        <source>Pliki JSON|*.json|Pliki CSV|*.csv</source>
        <translation>JSON files|*.json|CSV files|*.csv</translation>
    </message>
    <message>
        <source>Miary sieci rzecznej</source>
        <translation>River network measures</translation>
    </message>
    <message>
        <source>Sieć rzeczna</source>
        <translation>River network</translation>
    </message>
    <message>
        <source>%1–%2 (rzeki), %3 (sieci losowe)</source>
        <translation>%1–%2 (rivers), %3 (random networks)</translation>
    </message>
    <message>
        <source>%1 (rzeki), %2 (Scheidegger)</source>
        <translation>%1 (rivers), %2 (Scheidegger)</translation>
    </message>
    <message>
        <source>Zakres dopasowania prawa Hacka (komórki)</source>
        <translation>Range of Hack&apos;s law fit (cells)</translation>
    </message>
    <message>
        <source>Zakres dopasowania rozkładu powierzchni (komórki)</source>
        <translation>Range of the area distribution fit (cells)</translation>
    </message>
    <message>
        <source>Prawo Hacka od:</source>
        <translation>Hack&apos;s law from:</translation>
    </message>
    <message>
        <source>Prawo Hacka do</source>
        <translation>Hack&apos;s law to</translation>
    </message>
    <message>
        <source>Rozkład od:</source>
        <translation>Distribution from:</translation>
    </message>
    <message>
        <source>Rozkład do</source>
        <translation>Distribution to</translation>
    </message>
    <message>
        <source>Największa powierzchnia zlewni (w komórkach), jaką bierze dopasowanie; 0: jej część największej, poniżej której brzeg terenu nie ucina jeszcze zlewni.</source>
        <translation>The largest drained area (in cells) the fit takes; 0: its share of the largest one, below which the terrain&apos;s edge does not yet cut basins short.</translation>
    </message>
    <message>
        <source>Najmniejsza powierzchnia zlewni (w komórkach), jaką bierze dopasowanie.</source>
        <translation>The smallest drained area (in cells) the fit takes.</translation>
    </message>
    <message>
        <source>z wypełnionymi zagłębieniami</source>
        <translation>with depressions filled</translation>
    </message>
    <message>
        <source>Mierzy sieć terenu, jaki byłby po „Wypełnij zagłębienia”, nie zmieniając samego terenu: zagłębienia i jeziora nie rozcinają wtedy sieci.</source>
        <translation>Measures the network of the terrain as it would be after “Fill depressions”, leaving the terrain itself as it is: depressions and lakes then do not cut the network apart.</translation>
    </message>
    <message>
        <source>Prawo Hacka: koniec przedziału mniejszy niż początek.</source>
        <translation>Hack&apos;s law: the range ends below its start.</translation>
    </message>
    <message>
        <source>Rozkład: koniec przedziału mniejszy niż początek.</source>
        <translation>Distribution: the range ends below its start.</translation>
    </message>
</context>
<context>
    <name>korvalen::QtDialogs</name>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Nie zapisuj</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>korvalen::RecentFiles</name>
    <message>
        <source>Ostatnie
pliki</source>
        <translation>Recent
files</translation>
    </message>
    <message>
        <source>Otwiera jeden z ostatnio otwartych lub zapisanych plików z rzeką.</source>
        <translation>Opens one of the river files opened or saved last.</translation>
    </message>
</context>
<context>
    <name>korvalen::RecordPage</name>
    <message>
        <source>Zapisano film %1 (klatki: %2, %3).</source>
        <translation>Saved the film %1 (frames: %2, %3).</translation>
    </message>
    <message>
        <source>Zakończ nagrywanie</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>Nagrywaj</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Kończy film i zapisuje go pod wybraną nazwą.</source>
        <translation>Ends the film and saves it under the chosen name.</translation>
    </message>
    <message>
        <source>Nagrywa film z deszczy: pierwsza klatka od razu, następne po deszczach i krokach rzeki, co tyle, ile ustawiono.</source>
        <translation>Records a film of the rains: the first frame at once, the next after rains and river steps, as often as set.</translation>
    </message>
    <message>
        <source>Nagrywanie %1 — klatki: %2, plik: %3</source>
        <translation>Recording %1 — frames: %2, file: %3</translation>
    </message>
    <message>
        <source>Nagrywanie</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Filmuj:</source>
        <translation>Film:</translation>
    </message>
    <message>
        <source>Mapa głębokości</source>
        <translation>Depth map</translation>
    </message>
    <message>
        <source>Mapa wody</source>
        <translation>Water map</translation>
    </message>
    <message>
        <source>Spływ</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>Widok 3D</source>
        <translation>3D view</translation>
    </message>
    <message>
        <source>Jak na ekranie</source>
        <translation>As on screen</translation>
    </message>
    <message>
        <source>Co pokazuje film: jedną z map, widok 3D albo stronę map tak, jak ją widać, z przybliżeniem i legendą.</source>
        <translation>What the film shows: one of the maps, the 3D view, or the map page as it is seen, with its zoom and legend.</translation>
    </message>
    <message>
        <source>Rozmiar:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Klatka wielkości filmowanego obrazu, zmniejszona, gdy nie mieści się w 1920 × 1080, albo powiększona lub zmniejszona tak, by wypełniała 1920 × 1080.</source>
        <translation>A frame the size of the picture filmed, made smaller when it does not fit in 1920 × 1080, or made larger or smaller so that it fills 1920 × 1080.</translation>
    </message>
    <message>
        <source>Klatka co:</source>
        <translation>A frame every:</translation>
    </message>
    <message>
        <source> deszczy</source>
        <translation> rains</translation>
    </message>
    <message>
        <source>Po ilu deszczach następna klatka.</source>
        <translation>After how many rains the next frame comes.</translation>
    </message>
    <message>
        <source>i co:</source>
        <translation>and every:</translation>
    </message>
    <message>
        <source> kroków rzeki</source>
        <translation> river steps</translation>
    </message>
    <message>
        <source>Klatka także co tyle kroków rzeki, by sfilmować jedną długą rzekę; 0: tylko po deszczach.</source>
        <translation>A frame also every so many river steps, to film a single long river; 0: only after rains.</translation>
    </message>
    <message>
        <source>Nagrywaj film</source>
        <translation>Record a film</translation>
    </message>
    <message>
        <source>Filmy MP4|*.mp4|Filmy WebM|*.webm|Animacje GIF|*.gif|Wszystkie pliki|*.*</source>
        <translation>MP4 films|*.mp4|WebM films|*.webm|GIF animations|*.gif|All files|*.*</translation>
    </message>
    <message>
        <source> deszcz</source>
        <translation> rain</translation>
    </message>
    <message>
        <source> deszcze</source>
        <translation> rains</translation>
    </message>
    <message>
        <source> krok rzeki</source>
        <translation> river step</translation>
    </message>
    <message>
        <source> kroki rzeki</source>
        <translation> river steps</translation>
    </message>
    <message>
        <source>Klatki/s:</source>
        <translation>Frames/s:</translation>
    </message>
    <message>
        <source>Klatek na sekundę: z iloma film jest odtwarzany.</source>
        <translation>Frames per second: how many the film plays at.</translation>
    </message>
    <message>
        <source>Jak obraz</source>
        <translation>As the picture</translation>
    </message>
    <message>
        <source>1920 × 1080</source>
        <translation>1920 × 1080</translation>
    </message>
    <message>
        <source>tylko po deszczach</source>
        <translation>only after rains</translation>
    </message>
</context>
<context>
    <name>korvalen::ScenarioPage</name>
    <message>
        <source>Doliny na stoku</source>
        <translation>Valleys on a slope</translation>
    </message>
    <message>
        <source>Wyspy fraktalne z wypełnieniem</source>
        <translation>Fractal islands, filled</translation>
    </message>
    <message>
        <source>Osuwiska na stromym terenie</source>
        <translation>Landslides on steep ground</translation>
    </message>
    <message>
        <source>Rzeki warkoczowe</source>
        <translation>Braided rivers</translation>
    </message>
    <message>
        <source>Łagodny stok paraboliczny</source>
        <translation>A gentle parabolic slope</translation>
    </message>
    <message>
        <source>Scenariusz:</source>
        <translation>Scenario:</translation>
    </message>
    <message>
        <source>wybierz...</source>
        <translation>choose...</translation>
    </message>
    <message>
        <source>Ustawia generator i parametry symulacji tak, aby w kilka chwil pokazać jedno z zachowań modelu. Niczego nie generuje ani nie zmienia terenu.</source>
        <translation>Sets the generator and the simulation&apos;s parameters so as to show one of the model&apos;s behaviours within moments. It generates nothing and does not change the terrain.</translation>
    </message>
    <message>
        <source>Scenariusze</source>
        <translation>Scenarios</translation>
    </message>
    <message>
        <source>Wybierz scenariusz: ustawi generator i parametry, a tu pojawi się, co dalej.</source>
        <translation>Choose a scenario: it sets the generator and the parameters, and what to do next shows here.</translation>
    </message>
    <message>
        <source>Liniowy stok 300 × 200. Kliknij „Generuj”, potem kilkanaście razy „Deszcz”: rzeki żłobią doliny, które przyciągają następne. Potem spróbuj większej erozji.</source>
        <translation>A linear slope of 300 × 200. Click “Generate”, then “Rain” a dozen times: rivers carve valleys that draw the next ones. Then try a stronger erosion.</translation>
    </message>
    <message>
        <source>Fraktalne wyspy 400 × 300. Kliknij „Generuj”, na stronie „Edycja” „Wypełnij zagłębienia”, potem kilkadziesiąt razy „Deszcz”: w wypełnionych kotlinach rzeki rozlewają się jak jeziora.</source>
        <translation>Fractal islands of 400 × 300. Click “Generate”, “Fill depressions” on the page “Edit”, then “Rain” a few dozen times: in the filled hollows rivers spread like lakes.</translation>
    </message>
    <message>
        <source>Strome pagórki, silna erozja, mały parametr lawiny. Kliknij „Generuj”, potem kilka razy „Deszcz”: zbocza osuwają się szeroko. Cofnij (Ctrl+Z) i spróbuj większego parametru lawiny.</source>
        <translation>Steep hills, strong erosion, a small avalanche parameter. Click “Generate”, then “Rain” a few times: the slopes slide far and wide. Undo (Ctrl+Z) and try a larger avalanche parameter.</translation>
    </message>
    <message>
        <source>Łagodny stok, na którym rzeki często się rozdzielają. Kliknij „Generuj”, potem „Deszcz”: odnogi rozchodzą się i łączą. Deszcz trwa dłużej; przytrzymany „Stop!” kończy go od razu.</source>
        <translation>A gentle slope on which rivers often split. Click “Generate”, then “Rain”: the branches part and meet again. A rain takes longer; holding “Stop!” ends it at once.</translation>
    </message>
    <message>
        <source>Łagodna parabola, słaba erozja, duży parametr lawiny: deszcz nie zalewa mapy osuwiskami. Kliknij „Generuj”, potem kilkanaście razy „Deszcz” i zajrzyj na „Statystyki”.</source>
        <translation>A gentle parabola, weak erosion, a large avalanche parameter: a rain does not flood the map with landslides. Click “Generate”, then “Rain” a dozen times, and look at “Statistics”.</translation>
    </message>
</context>
<context>
    <name>korvalen::SeedControls</name>
    <message>
        <source>Ziarno:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Ziarno losowania: przy tym samym ziarnie, terenie i parametrach deszcz tworzy te same rzeki.</source>
        <translation>The random seed: with the same seed, terrain and parameters, the rain makes the same rivers.</translation>
    </message>
    <message>
        <source>Stałe ziarno</source>
        <translation>Fixed seed</translation>
    </message>
    <message>
        <source>Gdy zaznaczone, każde generowanie, import i otwarcie pliku zaczyna losowanie od ziarna z pola obok, więc kolejne deszcze dają te same rzeki.</source>
        <translation>When ticked, every generation, import and file open starts the random draws from the seed in the field beside, so the rains that follow give the same rivers.</translation>
    </message>
    <message>
        <source>Losowanie</source>
        <translation>Randomness</translation>
    </message>
</context>
<context>
    <name>korvalen::SimulatorPage</name>
    <message>
        <source>Symulator</source>
        <translation>Simulator</translation>
    </message>
    <message>
        <source>Parametr sąsiedztwa (‰):</source>
        <translation>Neighbourhood (‰):</translation>
    </message>
    <message>
        <source>Parametr sąsiedztwa - im mniejszy, tym bardziej rzeka rozchodzi się w losowe kierunki.</source>
        <translation>Neighbourhood parameter - the smaller it is, the more the river spreads in random directions.</translation>
    </message>
    <message>
        <source>Parametr erozji:</source>
        <translation>Erosion:</translation>
    </message>
    <message>
        <source>Parametr erozji - im większy, tym większe rowy rzeźbi woda.</source>
        <translation>Erosion parameter - the larger it is, the deeper the channels the water carves.</translation>
    </message>
    <message>
        <source>Parametr lawiny:</source>
        <translation>Avalanche:</translation>
    </message>
    <message>
        <source>Parametr lawiny - im mniejszy, tym mniejsza różnica wysokości powoduje osunięcia terenu.</source>
        <translation>Avalanche parameter - the smaller it is, the smaller the difference in height that makes the ground slide.</translation>
    </message>
    <message>
        <source>Kliknięcie generuje deszcz</source>
        <translation>Click makes rain</translation>
    </message>
    <message>
        <source>Ustala, czy kliknięcie na rysunku generuje deszcz w danym miejscu.</source>
        <translation>Sets whether a click on the map makes it rain at that place.</translation>
    </message>
    <message>
        <source>Stop!</source>
        <translation>Stop!</translation>
    </message>
    <message>
        <source>Kliknięcie tego przycisku zatrzymuje tworzenie rzeki.</source>
        <translation>Click this button to stop the river being formed.</translation>
    </message>
    <message>
        <source>Deszcz</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>Kliknięcie tego przycisku generuje deszcz w losowym punkcie.</source>
        <translation>Click this button to make it rain at a random point.</translation>
    </message>
</context>
<context>
    <name>korvalen::StatusBar</name>
    <message>
        <source>Stan</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Komórka pod wskaźnikiem</source>
        <translation>Cell under the pointer</translation>
    </message>
    <message>
        <source>Postęp</source>
        <translation>Progress</translation>
    </message>
</context>
<context>
    <name>korvalen::TerrainDocument</name>
    <message>
        <source>Za mało pamięci, aby dokończyć tę operację.</source>
        <translation>Not enough memory to finish this operation.</translation>
    </message>
    <message>
        <source>Operacja nie powiodła się z powodu nieoczekiwanego błędu.</source>
        <translation>The operation failed because of an unexpected error.</translation>
    </message>
</context>
<context>
    <name>korvalen::TerrainView3D</name>
    <message>
        <source>brak sterownika grafiki</source>
        <translation>no graphics driver</translation>
    </message>
</context>
<context>
    <name>korvalen::UndoControls</name>
    <message>
        <source>Cofnij</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Ponów</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Ponawia ostatnią cofniętą zmianę terenu (Ctrl+Y).</source>
        <translation>Redoes the last undone change to the terrain (Ctrl+Y).</translation>
    </message>
    <message>
        <source>Historia zmian</source>
        <translation>Change history</translation>
    </message>
    <message>
        <source>Edycja</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Zmiany do cofnięcia: %1, do ponowienia: %2 (pamięć: %3 MB).</source>
        <translation>Changes to undo: %1, to redo: %2 (memory: %3 MB).</translation>
    </message>
    <message>
        <source>Cofa ostatnią zmianę terenu: deszcz, generowanie, wypełnienie zagłębień, import lub otwarcie pliku (Ctrl+Z).</source>
        <translation>Undoes the last change to the terrain: a rain, a generation, filling depressions, an import or opening a file (Ctrl+Z).</translation>
    </message>
</context>
<context>
    <name>korvalen::UnsavedChanges</name>
    <message>
        <source>Zapisać zmiany w terenie?</source>
        <translation>Save the changes to the terrain?</translation>
    </message>
</context>
<context>
    <name>korvalen::View3DPage</name>
    <message>
        <source>ekran bez OpenGL</source>
        <translation>a display without OpenGL</translation>
    </message>
    <message>
        <source>brak sterownika grafiki</source>
        <translation>no graphics driver</translation>
    </message>
    <message>
        <source>potrzebny OpenGL 3.3, dostępny %1.%2</source>
        <translation>OpenGL 3.3 needed, %1.%2 available</translation>
    </message>
    <message>
        <source>Widok 3D jest niedostępny: nie udało się uruchomić OpenGL.</source>
        <translation>The 3D view is not available: OpenGL could not be started.</translation>
    </message>
    <message>
        <source>Kolory:</source>
        <translation>Colours:</translation>
    </message>
    <message>
        <source>Głębokość</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Woda</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>Spływ</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>Mapa, której kolorami pokryty jest teren.</source>
        <translation>The map whose colours cover the terrain.</translation>
    </message>
    <message>
        <source>Eksportuj widok 3D</source>
        <translation>Export 3D view</translation>
    </message>
    <message>
        <source>Zapisuje to, co pokazuje widok, jako obraz PNG lub JPEG.</source>
        <translation>Saves what the view shows as a PNG or JPEG picture.</translation>
    </message>
    <message>
        <source>Rozmiar obrazu:</source>
        <translation>Picture size:</translation>
    </message>
    <message>
        <source>Ile razy obraz jest większy od widoku.</source>
        <translation>How many times larger than the view the picture is.</translation>
    </message>
    <message>
        <source>Widok 3D</source>
        <translation>3D view</translation>
    </message>
    <message>
        <source>Lewy przycisk: obrót wokół wskazanego punktu; prawy lub środkowy: przesunięcie; kółko: przybliżenie. Ctrl+0: cały teren; strzałki: przesunięcie, z Ctrl obrót; + i -: przybliżenie.</source>
        <translation>Left button: turn about the point under the pointer; right or middle: pan; wheel: zoom. Ctrl+0: the whole terrain; arrows: pan, with Ctrl turn; + and -: zoom.</translation>
    </message>
    <message>
        <source>Widok 3D jest niedostępny: nie udało się uruchomić OpenGL (%1). Pozostałe strony działają jak zwykle.</source>
        <translation>The 3D view is not available: OpenGL could not be started (%1). The other pages work as usual.</translation>
    </message>
    <message>
        <source>Obrazy PNG|*.png|Obrazy JPEG|*.jpg;*.jpeg</source>
        <translation>PNG pictures|*.png|JPEG pictures|*.jpg;*.jpeg</translation>
    </message>
</context>
<context>
    <name>korvalen::ViewPage</name>
    <message>
        <source>Przybliż</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Powiększa mapy (Ctrl++ lub Ctrl i kółko myszy).</source>
        <translation>Enlarges the maps (Ctrl++ or Ctrl and the mouse wheel).</translation>
    </message>
    <message>
        <source>Oddal</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Pomniejsza mapy (Ctrl+- lub Ctrl i kółko myszy).</source>
        <translation>Shrinks the maps (Ctrl+- or Ctrl and the mouse wheel).</translation>
    </message>
    <message>
        <source>Dopasuj</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Pokazuje cały teren na stronie mapy (Ctrl+0).</source>
        <translation>Shows the whole terrain on the map page (Ctrl+0).</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Pokazuje jeden piksel na komórkę terenu (Ctrl+1).</source>
        <translation>Shows one pixel per terrain cell (Ctrl+1).</translation>
    </message>
    <message>
        <source>Powiększenie</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Pomniejszanie:</source>
        <translation>Reduction:</translation>
    </message>
    <message>
        <source>Jak pomniejszona mapa łączy komórki w piksel: uśrednia ich kolory albo bierze kolor pierwszej z nich. Rzeki i droga rzeki zostają widoczne.</source>
        <translation>How a reduced map joins cells into one pixel: it averages their colours or takes the colour of the first of them. Rivers and the river path stay visible.</translation>
    </message>
    <message>
        <source>uśrednianie</source>
        <translation>averaging</translation>
    </message>
    <message>
        <source>próbkowanie</source>
        <translation>sampling</translation>
    </message>
    <message>
        <source>Legenda</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Pokazuje obok map skalę ich kolorów.</source>
        <translation>Shows the scale of their colours beside the maps.</translation>
    </message>
    <message>
        <source>Cieniowanie rzeźby</source>
        <translation>Relief shading</translation>
    </message>
    <message>
        <source>Widok</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Powiększenie: %1%</source>
        <translation>Zoom: %1%</translation>
    </message>
    <message>
        <source>Cieniuje mapy rzeźbą terenu oświetloną z północnego zachodu. Eksport zapisuje mapy bez cieni.</source>
        <translation>Shades the maps with the terrain&apos;s relief, lit from the north-west. Exports save the maps without shading.</translation>
    </message>
    <message>
        <source>Przewyższenie:</source>
        <translation>Exaggeration:</translation>
    </message>
    <message>
        <source>Ile razy widok 3D wyolbrzymia wysokości terenu.</source>
        <translation>How many times the 3D view exaggerates the terrain&apos;s heights.</translation>
    </message>
    <message>
        <source>Światło:</source>
        <translation>Light:</translation>
    </message>
    <message>
        <source>Kierunek światła</source>
        <translation>Light direction</translation>
    </message>
    <message>
        <source>Skąd pada światło w widoku 3D: 0° od dolnej krawędzi mapy, 90° od prawej.</source>
        <translation>Where the light of the 3D view comes from: 0° from the map&apos;s bottom edge, 90° from its right edge.</translation>
    </message>
    <message>
        <source>Wysokość światła</source>
        <translation>Light elevation</translation>
    </message>
    <message>
        <source>Jak wysoko nad horyzontem stoi światło w widoku 3D.</source>
        <translation>How high above the horizon the light of the 3D view stands.</translation>
    </message>
</context>
</TS>
