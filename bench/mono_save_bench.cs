// The yardstick of the save benchmarks: how long Mono's BinaryFormatter takes to read and to
// write the same save file, from memory, as the median of a few rounds. Built together with the
// save classes of tests/data/fixtures/morvale_fixtures.cs (bench/save_against_mono.sh does it):
//
//   mono Morvale.exe FILE      -> "read_us R write_us W bytes N"
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class MonoSaveBench {
    static double Median(double[] values) {
        Array.Sort(values);
        return values[values.Length / 2];
    }

    // Microseconds an operation, over rounds of `count` operations each.
    static double Measure(Action operation, int count) {
        for (int i = 0; i < count; ++i) operation();  // warm up
        var rounds = new double[7];
        for (int r = 0; r < rounds.Length; ++r) {
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i) operation();
            rounds[r] = watch.Elapsed.TotalMilliseconds * 1000.0 / count;
        }
        return Median(rounds);
    }

    public static int Main(string[] args) {
        if (args.Length != 1) {
            Console.Error.WriteLine("usage: Morvale.exe SAVE_FILE");
            return 2;
        }
        byte[] bytes = File.ReadAllBytes(args[0]);
        var formatter = new BinaryFormatter();
        SaveData data = (SaveData)formatter.Deserialize(new MemoryStream(bytes));
        const int count = 400;
        double read = Measure(() => formatter.Deserialize(new MemoryStream(bytes)), count);
        double write = Measure(() => formatter.Serialize(new MemoryStream(bytes.Length * 2), data), count);
        Console.WriteLine("read_us {0:F2} write_us {1:F2} bytes {2}", read, write, bytes.Length);
        return 0;
    }
}
