<#
The installed program on Windows itself: started from a fresh folder of its
own, its main window (of its class and of this process) shows within 10
seconds, its tray icon is there within 10 seconds more (the shell gives its
place, which it does only for an icon it has: Shell_NotifyIconGetRect,
Windows 7 and later, any success code with a rectangle that is not empty),
the Exit command of the tray menu ends it with exit code 0, and
OruQuelt.ini is written beside it.

    tests/windows/smoke.ps1 -Program build/stage/OruQuelt.exe [-Log smoke.txt]

The Windows jobs of the CI workflow run it on a hosted Windows runner, which
has a desktop session and a taskbar. -Log keeps everything it says, its
failure included, in a file.
#>
param(
    [Parameter(Mandatory = $true)][string] $Program,
    [string] $ResourceHeader = (Join-Path $PSScriptRoot '..\..\src\res\resource.h'),
    [string] $TrayHeader = (Join-Path $PSScriptRoot '..\..\src\tray\tray_icon.h'),
    [int] $Seconds = 10,
    [string] $Log = ''
)
$ErrorActionPreference = 'Stop'
. (Join-Path $PSScriptRoot 'desktop.ps1')
StartLog $Log
try {
    # The Exit command, as the program's resource header defines it.
    $IDM_EXIT = Defined $ResourceHeader 'IDM_EXIT'
    # The tray icon's identifier, as the program's tray header defines it.
    $TRAY_ICON_ID = [uint32](Defined $TrayHeader 'TRAY_ICON_ID')

    $folder = Join-Path ([System.IO.Path]::GetTempPath()) ('OruQuelt-smoke-' + [System.Guid]::NewGuid().ToString('N'))
    New-Item -ItemType Directory -Path $folder | Out-Null
    Copy-Item -LiteralPath $Program -Destination $folder
    $exe = Join-Path $folder 'OruQuelt.exe'
    $ini = Join-Path $folder 'OruQuelt.ini'

    $process = Start-Process -FilePath $exe -WorkingDirectory $folder -PassThru
    # Holding the handle keeps the exit code readable once the process has ended.
    $null = $process.Handle

    try {
        # The main window is hidden: found by its class and its process
        # (another program's window of the class is passed over).
        $window = $null
        $deadline = [DateTime]::Now.AddSeconds($Seconds)
        while ([DateTime]::Now -lt $deadline) {
            $window = WindowOf $MainWindowClass $process.Id
            if ($null -ne $window) {
                break
            }
            if ($process.HasExited) {
                throw "OruQuelt.exe ended before its main window showed, exit code $($process.ExitCode)"
            }
            Start-Sleep -Milliseconds 100
        }
        if ($null -eq $window) {
            throw "no window of class '$MainWindowClass' within $Seconds s"
        }
        Write-Host "main window 0x$($window.ToString('X')) of process $($process.Id)"

        # The tray icon: the shell gives the place of an icon only while it has it.
        $icon = New-Object OruDesktop.User32+NOTIFYICONIDENTIFIER
        $icon.cbSize = [uint32][System.Runtime.InteropServices.Marshal]::SizeOf($icon)
        $icon.hWnd = $window
        $icon.uID = $TRAY_ICON_ID
        # Any success code with a rectangle that is not empty: newer shells
        # have answered S_FALSE with the icon's right place.
        $place = New-Object OruDesktop.User32+RECT
        $answer = -1
        $found = $false
        $deadline = [DateTime]::Now.AddSeconds($Seconds)
        while ([DateTime]::Now -lt $deadline) {
            $answer = [OruDesktop.User32]::Shell_NotifyIconGetRect([ref]$icon, [ref]$place)
            $found = $answer -ge 0 -and $place.Right -gt $place.Left -and $place.Bottom -gt $place.Top
            if ($found -or $process.HasExited) {
                break
            }
            Start-Sleep -Milliseconds 100
        }
        if (-not $found) {
            throw ("no tray icon $TRAY_ICON_ID of window 0x$($window.ToString('X')) within $Seconds s: " +
                "Shell_NotifyIconGetRect answered 0x$('{0:X8}' -f $answer) with " +
                "$($place.Left),$($place.Top)-$($place.Right),$($place.Bottom)")
        }
        Write-Host "Shell_NotifyIconGetRect answered 0x$('{0:X8}' -f $answer)"
        Write-Host "tray icon $TRAY_ICON_ID at $($place.Left),$($place.Top)-$($place.Right),$($place.Bottom)"

        if (-not [OruDesktop.User32]::PostMessageA($window, $WM_COMMAND, [IntPtr]$IDM_EXIT, [IntPtr]::Zero)) {
            throw "the Exit command ($IDM_EXIT) could not be posted"
        }
        if (-not $process.WaitForExit($Seconds * 1000)) {
            throw "OruQuelt.exe did not end within $Seconds s of the Exit command"
        }
        if ($process.ExitCode -ne 0) {
            throw "exit code $($process.ExitCode), expected 0"
        }
        if (-not (Test-Path -LiteralPath $ini)) {
            throw "no OruQuelt.ini beside the program after Exit"
        }
        Write-Host 'OruQuelt.ini:'
        Get-Content -LiteralPath $ini | ForEach-Object { Write-Host "  $_" }
        Write-Host 'smoke test passed: the main window, the tray icon, Exit, exit code 0, the settings written'
    }
    finally {
        if (-not $process.HasExited) {
            Stop-Process -Id $process.Id -Force
        }
        RemoveRunValue 'OruQuelt-smoke-'
        Remove-Item -LiteralPath $folder -Recurse -Force -ErrorAction SilentlyContinue
    }
}
catch {
    # Said here as well, so that the log holds the reason.
    Write-Host "smoke test failed: $_"
    throw
}
finally {
    if ($Log) {
        $null = Stop-Transcript
    }
}
