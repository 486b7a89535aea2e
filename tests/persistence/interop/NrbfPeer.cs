// The save-file peer for the codec's interop tests: it defines the game's four record types as the
// managed runtime sees them (compile it to an assembly named "Assembly-CSharp") and lets the
// runtime's own binary formatter write and read save streams.
//
//   mono Assembly-CSharp.exe write SCENARIO FILE     the scenario's record, as the formatter writes it
//   mono Assembly-CSharp.exe dump FILE               the record read from FILE, as canonical text
//   mono Assembly-CSharp.exe rewrite IN OUT          read IN, write the record again to OUT
//   mono Assembly-CSharp.exe batch COMMANDS          run write/dump/rewrite lines from a file
//   mono Assembly-CSharp.exe bench SCENARIO COUNT    microseconds per encode and per decode
//
// The canonical text must match tests/persistence/GameDataText.cpp character for character, and the
// scenarios must match tests/persistence/GameDataScenarios.cpp operation for operation.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class GameData {
    public int Cash;
    public int selectedMainItemIndex;
    public int equipped_Skin_Index;
    public List<Item_Container> Item_Container;
    public Hands_Data[] hands_Data;
    public int currentHandIndex;
    public int selectedHandIndex;
    public int lastBuyHand;
    public float currentHandValue;
    public bool All_GiftUnlocked;
}

[Serializable]
public class Item_Container {
    public string item_Name;
    public int selectedSkinItemIndex;
    public List<Item_Detail> item_Detail;
}

[Serializable]
public class Item_Detail {
    public bool Is_Item_Unlocked;
    public int Item_Price;
}

[Serializable]
public class Hands_Data {
    public bool isHandUnlocked;
}

static class Scenarios {
    static Item_Detail Skin(bool unlocked, int price) { return new Item_Detail { Is_Item_Unlocked = unlocked, Item_Price = price }; }
    static Item_Container Tool(string name, int selected, int skins) {
        var tool = new Item_Container { item_Name = name, selectedSkinItemIndex = selected, item_Detail = new List<Item_Detail>() };
        for (int k = 0; k < skins; k++) tool.item_Detail.Add(Skin(k == 0, k * 250));
        return tool;
    }
    static Hands_Data[] Hands(int count, int unlocked) {
        var hands = new Hands_Data[count];
        for (int i = 0; i < count; i++) hands[i] = new Hands_Data { isHandUnlocked = i < unlocked };
        return hands;
    }

    public static GameData Build(string name) {
        var g = new GameData();
        switch (name) {
        case "typical": {
            g.Cash = 1250; g.selectedMainItemIndex = 1; g.equipped_Skin_Index = 2;
            g.Item_Container = new List<Item_Container>();
            string[] names = { "Crowbar", "Lockpick", "Glass Cutter" };
            int[] skins = { 4, 3, 5 };
            for (int t = 0; t < 3; t++) {
                var tool = new Item_Container { item_Name = names[t], selectedSkinItemIndex = t % 2, item_Detail = new List<Item_Detail>() };
                for (int k = 0; k < skins[t]; k++) tool.item_Detail.Add(Skin(k == 0, k * 250 + t * 100));
                g.Item_Container.Add(tool);
            }
            g.hands_Data = Hands(5, 2);
            g.currentHandIndex = 2; g.selectedHandIndex = 1; g.lastBuyHand = 1; g.currentHandValue = 0.3f;
            break;
        }
        case "empty_tools":
            g.Item_Container = new List<Item_Container>();
            g.hands_Data = Hands(3, 0);
            break;
        case "zero_hands":
            g.Cash = 75;
            g.Item_Container = new List<Item_Container>();
            g.Item_Container.Add(Tool("Screwdriver", 0, 1));
            g.hands_Data = new Hands_Data[0];
            break;
        case "extremes": {
            g.Cash = int.MinValue; g.selectedMainItemIndex = int.MaxValue; g.equipped_Skin_Index = -1;
            g.Item_Container = new List<Item_Container>();
            var tool = new Item_Container { item_Name = "Edge", selectedSkinItemIndex = int.MinValue, item_Detail = new List<Item_Detail>() };
            tool.item_Detail.Add(Skin(true, int.MinValue));
            tool.item_Detail.Add(Skin(false, int.MaxValue));
            g.Item_Container.Add(tool);
            g.hands_Data = Hands(2, 2);
            g.currentHandIndex = int.MaxValue; g.selectedHandIndex = int.MinValue; g.lastBuyHand = -1;
            g.currentHandValue = float.MaxValue; g.All_GiftUnlocked = true;
            break;
        }
        case "float_sum": {
            float value = 0f;
            for (int i = 0; i < 7; i++) value += 0.1f;
            g.currentHandValue = value;
            g.Item_Container = new List<Item_Container>();
            g.Item_Container.Add(Tool("Pry Bar", 0, 2));
            g.hands_Data = Hands(4, 1);
            break;
        }
        case "unicode":
            g.Item_Container = new List<Item_Container>();
            g.Item_Container.Add(Tool("Dietrich \u2013 Schl\u00fcssel", 0, 1));
            g.Item_Container.Add(Tool("\u9375 \U0001F511", 0, 1));
            g.Item_Container.Add(Tool(new string('x', 200), 0, 1));
            g.Item_Container.Add(Tool(new string('\u00e9', 200), 0, 1));
            g.Item_Container.Add(Tool("tab\tquote\"back\\slash\nline", 0, 1));
            g.hands_Data = Hands(1, 1);
            break;
        case "capacity": {
            g.Item_Container = new List<Item_Container>();
            string[] names = { "Tool A", "Tool B", "Tool C", "Tool D", "Tool E" };
            foreach (var n in names) g.Item_Container.Add(Tool(n, 0, 0));
            g.Item_Container.RemoveAt(1);
            var presized = new List<Item_Detail>(10);
            for (int k = 0; k < 3; k++) presized.Add(Skin(false, k));
            g.Item_Container[0].item_Detail = presized;
            for (int k = 0; k < 3; k++) g.Item_Container[1].item_Detail.Add(Skin(true, k));
            g.Item_Container[1].item_Detail.Clear();
            for (int k = 0; k < 9; k++) g.Item_Container[2].item_Detail.Add(Skin(k % 2 == 0, k));
            for (int k = 0; k < 4; k++) g.Item_Container[3].item_Detail.Add(Skin(false, 10 + k));
            g.Item_Container[3].item_Detail[0] = Skin(true, 99);
            g.Item_Container[3].item_Detail.RemoveAt(3);
            g.hands_Data = Hands(2, 1);
            break;
        }
        case "shared": {
            string shared = "Shared Name";
            string empty = "";
            var skins = new List<Item_Detail>();
            var skin = Skin(true, 5);
            skins.Add(skin); skins.Add(skin); skins.Add(Skin(false, 6));
            g.Item_Container = new List<Item_Container>();
            g.Item_Container.Add(new Item_Container { item_Name = shared, item_Detail = new List<Item_Detail>() });
            g.Item_Container.Add(new Item_Container { item_Name = "Other", item_Detail = skins });
            g.Item_Container.Add(new Item_Container { item_Name = shared, item_Detail = skins });
            var twice = new Item_Container { item_Name = empty, item_Detail = new List<Item_Detail>() };
            g.Item_Container.Add(twice); g.Item_Container.Add(twice);
            g.Item_Container.Add(new Item_Container { item_Name = empty, item_Detail = new List<Item_Detail>() });
            var h = new Hands_Data { isHandUnlocked = true };
            var h2 = new Hands_Data();
            g.hands_Data = new Hands_Data[] { h, h, h2, h };
            break;
        }
        case "nulls": {
            g.Item_Container = new List<Item_Container>();
            g.Item_Container.Add(null);
            g.Item_Container.Add(new Item_Container { item_Name = null, item_Detail = null });
            var skins = new List<Item_Detail>();
            skins.Add(null); skins.Add(Skin(true, 1)); skins.Add(null); skins.Add(null);
            g.Item_Container.Add(new Item_Container { item_Name = "Has Nulls", item_Detail = skins });
            g.Item_Container.Add(null);
            g.Item_Container.Add(null);
            g.hands_Data = new Hands_Data[] { null, new Hands_Data { isHandUnlocked = true }, null, null, null };
            break;
        }
        case "null_members":
            break;
        case "null_runs": {
            g.hands_Data = new Hands_Data[600];
            foreach (int i in new[] { 0, 2, 258, 515 }) g.hands_Data[i] = new Hands_Data { isHandUnlocked = i % 2 == 0 };
            g.Item_Container = new List<Item_Container>();
            break;
        }
        case "many_tools":
            g.Item_Container = new List<Item_Container>();
            for (int t = 0; t < 17; t++) g.Item_Container.Add(Tool("Tool " + t, t % 3, 1 + t % 2));
            g.hands_Data = Hands(6, 3);
            break;
        default:
            throw new ArgumentException("unknown scenario " + name);
        }
        return g;
    }
}

static class CanonicalText {
    sealed class Identity : IEqualityComparer<object> {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
    }

    static readonly BindingFlags Private = BindingFlags.NonPublic | BindingFlags.Instance;

    public static string Of(object root) {
        var text = new StringBuilder();
        if (!(root is GameData)) { text.Append(root == null ? "null" : "not GameData: " + root.GetType().FullName); return text.ToString(); }
        new Writer(text).Data((GameData)root);
        return text.ToString();
    }

    sealed class Writer {
        readonly StringBuilder o;
        readonly Dictionary<object, int> seen = new Dictionary<object, int>(new Identity());
        public Writer(StringBuilder text) { o = text; }

        // True when the object was printed before: then only its mark is written.
        bool Mark(object x) {
            int n;
            if (seen.TryGetValue(x, out n)) { o.Append("{\"@\":").Append(n).Append('}'); return true; }
            n = seen.Count + 1;
            seen.Add(x, n);
            o.Append("{\"#\":").Append(n);
            return false;
        }

        void Str(string s) {
            if (s == null) { o.Append("null"); return; }
            if (Mark(s)) return;
            o.Append(",\"s\":\"");
            foreach (char c in s) {
                if (c == '"') o.Append("\\\"");
                else if (c == '\\') o.Append("\\\\");
                else if (c < 0x20 || c > 0x7e) o.Append("\\u").Append(((int)c).ToString("x4"));
                else o.Append(c);
            }
            o.Append("\"}");
        }

        static string Bool(bool b) { return b ? "true" : "false"; }

        public void Data(GameData g) {
            Mark(g);
            o.Append(",\"Cash\":").Append(g.Cash);
            o.Append(",\"selectedMainItemIndex\":").Append(g.selectedMainItemIndex);
            o.Append(",\"equipped_Skin_Index\":").Append(g.equipped_Skin_Index);
            o.Append(",\"Item_Container\":"); List(g.Item_Container, Tool);
            o.Append(",\"hands_Data\":"); Array(g.hands_Data, Hand);
            o.Append(",\"currentHandIndex\":").Append(g.currentHandIndex);
            o.Append(",\"selectedHandIndex\":").Append(g.selectedHandIndex);
            o.Append(",\"lastBuyHand\":").Append(g.lastBuyHand);
            o.Append(",\"currentHandValue\":\"0x").Append(BitConverter.ToUInt32(BitConverter.GetBytes(g.currentHandValue), 0).ToString("x8")).Append('"');
            o.Append(",\"All_GiftUnlocked\":").Append(Bool(g.All_GiftUnlocked));
            o.Append('}');
        }

        void List<T>(List<T> list, Action<T> element) where T : class {
            if (list == null) { o.Append("null"); return; }
            if (Mark(list)) return;
            var items = (T[])typeof(List<T>).GetField("_items", Private).GetValue(list);
            o.Append(",\"_size\":").Append((int)typeof(List<T>).GetField("_size", Private).GetValue(list));
            o.Append(",\"_version\":").Append((int)typeof(List<T>).GetField("_version", Private).GetValue(list));
            o.Append(",\"_items\":"); Array(items, element);
            o.Append('}');
        }

        void Array<T>(T[] array, Action<T> element) where T : class {
            if (array == null) { o.Append("null"); return; }
            if (Mark(array)) return;
            o.Append(",\"length\":").Append(array.Length).Append(",\"items\":[");
            for (int i = 0; i < array.Length; i++) {
                if (i > 0) o.Append(',');
                if (array[i] == null) o.Append("null"); else element(array[i]);
            }
            o.Append("]}");
        }

        void Tool(Item_Container c) {
            if (Mark(c)) return;
            o.Append(",\"item_Name\":"); Str(c.item_Name);
            o.Append(",\"selectedSkinItemIndex\":").Append(c.selectedSkinItemIndex);
            o.Append(",\"item_Detail\":"); List(c.item_Detail, Skin);
            o.Append('}');
        }

        void Skin(Item_Detail d) {
            if (Mark(d)) return;
            o.Append(",\"Is_Item_Unlocked\":").Append(Bool(d.Is_Item_Unlocked));
            o.Append(",\"Item_Price\":").Append(d.Item_Price);
            o.Append('}');
        }

        void Hand(Hands_Data h) {
            if (Mark(h)) return;
            o.Append(",\"isHandUnlocked\":").Append(Bool(h.isHandUnlocked));
            o.Append('}');
        }
    }
}

static class NrbfPeer {
    static byte[] Encode(object graph) {
        var stream = new MemoryStream();
        new BinaryFormatter().Serialize(stream, graph);
        return stream.ToArray();
    }

    static object Decode(byte[] bytes) {
        return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
    }

    static string Dump(string file) {
        try { return CanonicalText.Of(Decode(File.ReadAllBytes(file))); }
        catch (Exception e) { return "ERROR: " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '); }
    }

    static void Run(string[] a) {
        switch (a[0]) {
        case "write": File.WriteAllBytes(a[2], Encode(Scenarios.Build(a[1]))); break;
        case "dump": Console.WriteLine(Dump(a[1])); break;
        case "dump-to": File.WriteAllText(a[2], Dump(a[1])); break;
        case "text": File.WriteAllText(a[2], CanonicalText.Of(Scenarios.Build(a[1]))); break;
        case "rewrite":
            try { File.WriteAllBytes(a[2], Encode(Decode(File.ReadAllBytes(a[1])))); }
            catch (Exception e) { File.WriteAllText(a[2] + ".error", e.Message); }
            break;
        case "batch":
            foreach (var line in File.ReadAllLines(a[1]))
                if (line.Trim().Length > 0) Run(line.Split('\t'));
            break;
        case "bench": Bench(a[1], int.Parse(a[2])); break;
        default: throw new ArgumentException("unknown command " + a[0]);
        }
    }

    static void Bench(string scenario, int count) {
        var graph = Scenarios.Build(scenario);
        byte[] bytes = Encode(graph);
        for (int i = 0; i < 200; i++) Decode(Encode(graph));
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < count; i++) Encode(graph);
        double encode = clock.Elapsed.TotalMilliseconds * 1000.0 / count;
        clock.Restart();
        for (int i = 0; i < count; i++) Decode(bytes);
        double decode = clock.Elapsed.TotalMilliseconds * 1000.0 / count;
        Console.WriteLine("scenario={0} bytes={1} encode_us={2:F2} decode_us={3:F2}", scenario, bytes.Length, encode, decode);
    }

    static int Main(string[] args) {
        if (args.Length == 0) { Console.Error.WriteLine("usage: write|dump|dump-to|text|rewrite|batch|bench ..."); return 2; }
        Run(args);
        return 0;
    }
}
