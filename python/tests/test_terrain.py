"""The module over the core: the batch's results, arrays that are the terrain's own
memory, errors in Polish, and terrains raining on threads of their own."""

import filecmp
import threading

import numpy as np
import pytest

import korvalen


def test_the_same_seed_gives_the_batchs_river_file(tmp_path):
    terrain = korvalen.Terrain.generate("fractal", 80, 60, seed=7)
    terrain.params["erosion"] = 20
    assert terrain.params["erosion"] == 20 and "avalanche" in terrain.params
    assert dict(terrain.params.items())["width"] == 80
    rained = terrain.rain(25)
    terrain.save(str(tmp_path / "python.txt"))
    batch = korvalen.run_batch(
        ["--generate", "fractal", "--width", "80", "--height", "60", "--seed", "7",
         "--erosion", "20", "--rain", "25", "--save", str(tmp_path / "batch.txt")])
    assert batch["status"] == 0, batch["message"]
    assert filecmp.cmp(tmp_path / "python.txt", tmp_path / "batch.txt", shallow=False)
    assert rained["steps"] > 0
    assert len(terrain.basins) == 25


def test_a_saved_terrain_opens_with_the_same_heights(tmp_path):
    terrain = korvalen.Terrain.generate("trigonometric", 50, 30)
    terrain.rain(5)
    terrain.save(str(tmp_path / "teren.txt"))
    opened = korvalen.Terrain.open(str(tmp_path / "teren.txt"))
    assert np.array_equal(opened.heights, terrain.heights)
    assert np.array_equal(opened.marks, terrain.marks)


def test_an_array_of_heights_makes_a_terrain_that_saves_and_opens_alike(tmp_path):
    heights = np.add.outer(np.arange(30) * 7, np.arange(45) * 3).astype(np.int16)
    terrain = korvalen.Terrain.from_array(heights, water_level=40)
    assert terrain.heights.shape == (30, 45)
    assert np.array_equal(terrain.heights, heights)
    terrain.save(str(tmp_path / "tablica.txt"))
    assert np.array_equal(korvalen.Terrain.open(str(tmp_path / "tablica.txt")).heights, heights)
    # Written anew, and the maps painted from the new heights.
    depth = terrain.depth_map.copy()
    terrain.set_heights(heights[::-1] * 2)
    assert np.array_equal(terrain.heights, heights[::-1] * 2)
    assert not np.array_equal(terrain.depth_map, depth)
    with pytest.raises(ValueError, match="tablica wysokości ma 2 × 2"):
        terrain.set_heights(np.zeros((2, 2), dtype=int))
    # Heights past the top of the scale raise it, as a fill does: the maps stay true.
    terrain.set_heights(np.full((30, 45), 5000))
    assert terrain.heights.max() == 5000


def test_drainage_and_the_network_as_the_batch_measures_them(tmp_path):
    terrain = korvalen.Terrain.generate("fractal", 100, 80, level=30, seed=4)
    raised = terrain.fill_depressions()
    flow = terrain.flow_accumulation()
    assert flow.shape == (80, 100) and flow.min() >= 1
    stats = terrain.network_statistics(channel_threshold=30)
    batch = korvalen.run_batch(
        ["--generate", "fractal", "--width", "100", "--height", "80", "--level", "30", "--seed",
         "4", "--fill-depressions", "--channel-threshold", "30", "--stats",
         str(tmp_path / "siec.json")])
    assert batch["status"] == 0, batch["message"]
    import json
    assert stats == json.loads((tmp_path / "siec.json").read_text())
    assert raised > 0
    terrain.export_map(str(tmp_path / "woda.png"))
    terrain.export_heights(str(tmp_path / "wys.tif"))
    assert (tmp_path / "woda.png").stat().st_size > 0 and (tmp_path / "wys.tif").stat().st_size > 0
    with pytest.raises(ValueError, match="nie jest jedną z map"):
        terrain.export_map(str(tmp_path / "x.png"), "relief")
    with pytest.raises(OSError, match="Nie można"):
        terrain.export_heights(str(tmp_path / "wys.xyz"))


def test_the_arrays_are_the_terrains_memory_and_follow_its_rains():
    terrain = korvalen.Terrain.generate("linear", 40, 30, seed=2)
    heights, marks, water = terrain.heights, terrain.marks, terrain.water_map
    assert heights.shape == (30, 40) and water.shape == (30, 40, 4)
    before = heights.copy(), marks.copy(), water.copy()
    terrain.rain(10)
    assert not np.array_equal(marks, before[1]), "a rain's river is marked in the same array"
    assert not np.array_equal(water, before[2])
    assert np.shares_memory(heights, terrain.heights)
    # Row y, column x is the cell (x + 1, y + 1) the batch names.
    cell = terrain.heights[0, 0]
    terrain.rain_at(1, 1)
    assert terrain.marks[0, 0] != 0 or terrain.heights[0, 0] != cell
    for array in (heights, marks, water, terrain.depth_map):
        assert not array.flags.writeable
        with pytest.raises(ValueError):
            array[0, 0] = 1


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda: korvalen.Terrain.open("/nie/ma/rzeki.txt"), OSError, "Nie można otworzyć pliku"),
        (lambda: korvalen.Terrain.generate("linear", 0, 10), ValueError,
         "--width: 0 nie mieści się w przedziale"),
        (lambda: korvalen.Terrain.generate("wulkan", 20, 20), ValueError, "nie jest rodzajem"),
        (lambda: korvalen.Terrain.generate("linear", 20, 20).params.__setitem__("erosion", 10**6),
         ValueError, "--erosion: 1000000 nie mieści się w przedziale"),
        (lambda: korvalen.Terrain.generate("linear", 20, 20).params["deszcz"], ValueError,
         "nie jest parametrem"),
        (lambda: korvalen.Terrain.generate("linear", 20, 20).rain_at(21, 1), ValueError,
         "leży poza terenem 20 × 20"),
        (lambda: korvalen.Terrain.generate("linear", 20, 20).save("/nie/ma/x.txt"), OSError,
         "Nie można zapisać pliku"),
        (lambda: korvalen.Terrain.generate("parabolic", 50, 4000, inclination=1000000),
         ValueError, "--height, --inclination"),
        (lambda: korvalen.Terrain.generate("linear", 20, 20, seed=2**31), ValueError,
         "--seed: 2147483648 nie mieści się"),
        (lambda: korvalen.Terrain.from_array(np.array([[1, 2**40]])), ValueError,
         "wykracza poza 32-bitowe"),
        (lambda: korvalen.Terrain.from_array(np.array([[2**64 - 5]], dtype=np.uint64)),
         ValueError, "wykracza poza 32-bitowe"),
        (lambda: korvalen.Terrain.from_array(np.broadcast_to(np.int8(1), (1, 2**31 + 3))),
         ValueError, "1 × 2147483651 komórek"),
        (lambda: korvalen.Terrain.from_array(np.zeros((5, 5))), ValueError,
         "liczbami całkowitymi"),
        (lambda: korvalen.Terrain.from_array(np.ones((5, 5), dtype=bool)), ValueError,
         "liczbami całkowitymi"),
        (lambda: korvalen.Terrain.generate("linear", 20, 20).set_heights(np.full((20, 20), 10**12)),
         ValueError, "wykracza poza 32-bitowe"),
    ],
    ids=["missing file", "width out of range", "unknown kind", "parameter out of range",
         "unknown parameter", "cell outside", "save to no folder", "too high for the slope",
         "seed past the batch's", "height past 32 bits", "unsigned past 64 bits", "side too long",
         "reals", "truth values", "written past 32 bits"],
)
def test_bad_input_raises_with_the_polish_message(call, error, words):
    with pytest.raises(error) as raised:
        call()
    assert words in str(raised.value)


def test_an_option_the_batch_refuses_is_told_in_polish(tmp_path):
    answer = korvalen.run_batch(["--rain", "dwa"])
    assert answer["status"] == 1
    assert "nie jest liczbą całkowitą" in answer["message"]
    # The 3D picture needs Qt's window system, which a Python process has not started.
    answer = korvalen.run_batch(["--rain", "1", "--view-3d", str(tmp_path / "v.png")])
    assert answer["status"] == 1 and "--view-3d" in answer["message"]


def test_terrains_on_threads_rain_as_they_do_one_after_the_other(tmp_path):
    def run(seed, name):
        terrain = korvalen.Terrain.generate("fractal", 120, 90, seed=seed)
        terrain.rain(40)
        terrain.save(str(tmp_path / name))

    threads = [threading.Thread(target=run, args=(seed, f"watek-{seed}.txt")) for seed in (1, 2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for seed in (1, 2):
        run(seed, f"kolejno-{seed}.txt")
        assert filecmp.cmp(tmp_path / f"watek-{seed}.txt", tmp_path / f"kolejno-{seed}.txt",
                           shallow=False)


def test_one_terrain_from_two_threads_at_once_is_refused():
    terrain = korvalen.Terrain.generate("linear", 1000, 1000, seed=5)
    raining = threading.Thread(target=terrain.rain, args=(3000,))
    raining.start()
    refused = None
    while raining.is_alive() and refused is None:
        try:
            terrain.params["erosion"]
        except RuntimeError as error:
            refused = error
    raining.join()
    assert refused is not None, "the rains ended before a second call came"
    assert "innym wątku" in str(refused)
    assert len(terrain.basins) == 3000


def test_exported_heights_and_maps_come_back_as_terrains(tmp_path):
    terrain = korvalen.Terrain.generate("fractal", 64, 48, seed=8)
    terrain.rain(10)
    terrain.export_heights(str(tmp_path / "wys.tif"))
    again = korvalen.Terrain.import_heights(str(tmp_path / "wys.tif"))
    assert np.array_equal(again.heights, terrain.heights)
    terrain.export_map(str(tmp_path / "glebokosc.png"), "depth")
    picture = korvalen.Terrain.import_picture(str(tmp_path / "glebokosc.png"), max_height=500)
    assert picture.heights.shape == (48, 64) and 0 < picture.heights.max() <= 500
    with pytest.raises(ValueError, match="--height-scale"):
        korvalen.Terrain.import_heights(str(tmp_path / "wys.tif"), scale=0)
    with pytest.raises(OSError, match="Nie można zaimportować"):
        korvalen.Terrain.import_picture(str(tmp_path / "wys.tif.aux.xml.brak"))
