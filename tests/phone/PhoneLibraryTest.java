import com.corvalid.tumblefold.Tumblefold;
import com.corvalid.tumblefold.TumblefoldRenderer;
import java.awt.image.BufferedImage;
import java.io.File;
import java.util.HashSet;
import java.util.Set;
import javax.imageio.ImageIO;
import testing.EglSurface;
import testing.ShellRecord;

// The phone's libtumblefold.so in a JVM, as the app's shell drives it: an EGL context
// current on this thread stands in for the GL surface, and every check looks only at
// what the shell can see (the share picture, the files, the shell's calls).
//
//   java PhoneLibraryTest LIBRARY EGL_HELPER ASSETS_DIR
public class PhoneLibraryTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void frames(int count) {
        for (int i = 0; i < count; i++) TumblefoldRenderer.nativeRender();
    }

    // Taps in surface pixels, origin top left, as a view's touch events come.
    private static void tap(float x, float y) {
        TumblefoldRenderer.nativeTouchesBegin(0, x, y);
        frames(1);
        TumblefoldRenderer.nativeTouchesEnd(0, x, y);
        frames(1);
    }

    private static BufferedImage sharePicture(File dataDir) throws Exception {
        Tumblefold.getScreenPic();
        File shot = new File(dataDir, "share.jpg");
        return shot.isFile() ? ImageIO.read(shot) : null;
    }

    // Colours counted in steps of 16 a channel: a frame that drew nothing has one.
    private static int colourCount(BufferedImage picture) {
        Set<Integer> colours = new HashSet<>();
        for (int y = 0; y < picture.getHeight(); y += 2)
            for (int x = 0; x < picture.getWidth(); x += 2) colours.add(picture.getRGB(x, y) & 0xF0F0F0);
        return colours.size();
    }

    private static double meanDifference(BufferedImage a, BufferedImage b) {
        long total = 0;
        for (int y = 0; y < a.getHeight(); y++)
            for (int x = 0; x < a.getWidth(); x++) {
                int p = a.getRGB(x, y), q = b.getRGB(x, y);
                for (int shift = 0; shift < 24; shift += 8) total += Math.abs((p >> shift & 255) - (q >> shift & 255));
            }
        return total / (3.0 * a.getWidth() * a.getHeight());
    }

    public static void main(String[] args) throws Exception {
        String library = args[0], eglHelper = args[1], assets = args[2];
        File dataDir = java.nio.file.Files.createTempDirectory("tumblefold-phone-").toFile();

        EglSurface.open(eglHelper, 640, 960);
        ShellRecord.load(library);
        // A call before the surface exists is ignored, not a crash.
        TumblefoldRenderer.nativeRender();
        TumblefoldRenderer.nativeConfigure(assets, dataDir.getPath());
        TumblefoldRenderer.nativeInit(640, 960);
        frames(240);  // the splash's loading steps, then the title screen

        BufferedImage title = sharePicture(dataDir);
        check(title != null && title.getWidth() == 640 && title.getHeight() == 960,
              "the share picture is the 640 x 960 frame");
        if (title == null) System.exit(1);
        check(colourCount(title) > 100, "the title screen is drawn on the GL context");
        check(new File(dataDir, "store.db").isFile(), "the store is kept in the files folder");

        tap(320, 480);  // Play
        frames(60);
        BufferedImage worldMap = sharePicture(dataDir);
        check(worldMap != null && meanDifference(title, worldMap) > 8, "Play opens another screen");

        TumblefoldRenderer.nativeOnPause();
        TumblefoldRenderer.nativeOnResume();
        frames(2);
        TumblefoldRenderer.nativeKeyDown(4);  // Back: the world map goes
        frames(30);
        TumblefoldRenderer.nativeKeyDown(4);  // Back on the title screen ends the game
        frames(5);
        check(ShellRecord.takeCalls().contains("gameEnded"), "Back on the title screen ends the game");

        System.out.println(failures == 0 ? "phone library: all checks passed" : "phone library: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
