package com.corvalid.tumblefold;

import android.app.Activity;
import android.app.AlertDialog;
import android.pay.PayHub;

// Where a store's billing library plugs in. None is bundled: a purchase is answered as
// failed, which costs the player nothing. Exit is confirmed with a dialog.
final class StorePayments implements PayHub.Service {
    private final Activity activity;

    StorePayments(Activity activity) {
        this.activity = activity;
    }

    @Override
    public void startPayment(int payId) {
        PayHub.paid(false, 0);
    }

    @Override
    public void confirmExit() {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                                         .setMessage(android.R.string.dialog_alert_title)
                                         .setPositiveButton(android.R.string.ok, (d, w) -> activity.finish())
                                         .setNegativeButton(android.R.string.cancel, null)
                                         .show());
    }
}
